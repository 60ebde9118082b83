#pragma once
// FixedRotation: keeps a floating sign facing the same way whatever its parent does.
#include "platform/core/Component.h"

class FixedRotation : public Component {
 protected:
  void OnAfterFrame() override;
};
