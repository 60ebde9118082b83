/*
 * Moves the camera after each frame along a damped spring towards the target plus the offset, and
 * turns it towards a fixed viewing direction. SnapToTarget reaches the same pose at once; both
 * share m_Velocity, which carries the spring's speed between frames.
 */
#include "platform/render/FollowRig.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Time.h"

namespace {
// Critically damped spring towards a goal (the usual game smoothing).
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 goal, glm::vec3& velocity, float smoothTime,
                     float dt) {
  smoothTime = glm::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot overshoot wildly. With
  // smoothTime 0.12 and dt 1/60, x is 0.278 and decay about 0.758.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - goal;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return goal + (change + temp) * decay;
}
}  // namespace

glm::vec3 FollowRig::DesiredPosition() const {
  const SceneObject* t = target.Get();
  return t ? t->GetTransform().Position() + offset : GetTransform().Position();
}

void FollowRig::SnapToTarget() {
  if (!target) return;
  Transform& me = GetTransform();
  me.SetPosition(DesiredPosition());
  // Speed kept from before the jump would drag the camera off its new place.
  m_Velocity = glm::vec3(0);
  // The rig's view direction is fixed by the offset, so the picture never swings as the player turns.
  me.LookAt(me.Position() - offset + lookOffset);
}

void FollowRig::OnAfterFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Transform& me = GetTransform();
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  me.SetPosition(SmoothDamp(me.Position(), DesiredPosition(), m_Velocity, smoothTime, dt));
  // The position cancels out in the next line, leaving lookOffset - offset, so those two must
  // differ for the direction to exist.
  const glm::vec3 lookAt = me.Position() - offset + lookOffset;
  const glm::quat goal = glm::quatLookAtLH(glm::normalize(lookAt - me.Position()), glm::vec3(0, 1, 0));
  me.SetRotation(glm::slerp(me.Rotation(), goal, glm::clamp(dt * 10.0f, 0.0f, 1.0f)));
}
