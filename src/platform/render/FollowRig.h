#pragma once
// FollowRig: keeps the camera it sits on at a fixed offset from a target (the player), looking at the
// target, with a little smoothing. Disable it to move the camera directly (camera flights); enabled
// again, it glides back into place.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class FollowRig : public Component {
 public:
  // Puts the camera where it belongs at once, without smoothing.
  void SnapToTarget();
  // Where the camera sits when it has caught up with the target.
  glm::vec3 DesiredPosition() const;

  Ref<SceneObject> target;
  glm::vec3 offset{0, 10.5f, -8.5f};  // above and behind the target
  glm::vec3 lookOffset{0, 0.8f, 0};    // the point of the target looked at
  float smoothTime = 0.12f;            // seconds to close most of a gap

 protected:
  void OnStart() override { SnapToTarget(); }
  void OnAfterFrame() override;

 private:
  glm::vec3 m_Velocity{0};
};
