#pragma once
// FollowPlayer: points the camera's follow rig at the player when the scene starts.
#include "platform/core/Component.h"

class FollowPlayer : public Component {
 protected:
  void OnStart() override;
};
