#pragma once
// BagUiGlow: the rays that spin slowly behind the bag on the offer window.
#include "platform/core/Component.h"

class BagUiGlow : public Component {
 protected:
  void OnCreated() override;
};
