#pragma once
// IWorkerStats: a worker that a purchase spot or an upgrade button levels up; the first call hires it.
class IWorkerStats {
 public:
  virtual ~IWorkerStats() = default;
  virtual void Upgrade() = 0;
};
