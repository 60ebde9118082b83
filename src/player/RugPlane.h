#pragma once
// RugPlane: a mat that grows a little while someone stands on it.
#include "platform/core/Component.h"

class RugPlane : public Component {
 public:
  void ActivateRugPlane();
  void DisableRugPlane();
};
