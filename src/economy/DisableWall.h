#pragma once
// DisableWall: a wall that sinks into the floor when the room behind it is bought.
#include "platform/core/Component.h"

class DisableWall : public Component {
 public:
  void DisableObject();
};
