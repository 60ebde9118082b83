#pragma once
// IMoneyPickUpPopUp: the bubble that cheers the player after many pickups; the money collector
// shows it, the player's speech bubbles implement it.
class IMoneyPickUpPopUp {
 public:
  virtual ~IMoneyPickUpPopUp() = default;
  virtual void ActivateMoneyPickUPPOpUp() = 0;
};
