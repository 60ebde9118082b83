#pragma once
// IPlayerMover: the player's character as the gym's spots see it. Paying at a purchase spot, opening
// the reward bag, coaching and repairing wait until it stands still.
class IPlayerMover {
 public:
  virtual ~IPlayerMover() = default;
  virtual bool IsStandingStill() const = 0;
};
