#pragma once
// IGameProgression: what a purchase spot asks the progression manager after a purchase.
class IGameProgression {
 public:
  virtual ~IGameProgression() = default;
  // True when a sweep would put at least one more spot on offer.
  virtual bool WillBeUnlockAreas() = 0;
};
