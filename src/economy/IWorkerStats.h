#pragma once
// IWorkerStats: a worker that a purchase spot or an upgrade button levels up; the first call hires it.
class IWorkerStats {
 public:
  virtual ~IWorkerStats() = default;
  virtual void Upgrade() = 0;
  // The level the worker has reached (0 while not hired); a worker that cannot tell answers -1.
  virtual int ReturnLevelWorker() const { return -1; }
};
