#pragma once
// PressMeAnimation: a button that pulses to be pressed.
#include "platform/core/Component.h"

class PressMeAnimation : public Component {
 public:
  static constexpr int kPulseId = 1111;

 protected:
  void OnEnabled() override;
};
