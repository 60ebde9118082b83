#pragma once
// FollowPlayer: points the camera's follow rig at the player as soon as the scene comes in, before
// anything that starts with the scene (a camera flight) reads where the camera is.
#include "platform/core/Component.h"

class FollowPlayer : public Component {
 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void Follow();
  bool m_Following = false;
};
