/*
 * Each frame moves the object towards targetPosition with a damped spring, then turns it towards
 * targetLookAt. Without a position target it does neither.
 */
#include "player/CameraFollow.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
// Critically damped approach to a goal (no speed limit), keeping the velocity between frames.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) cheaply. With a smooth time of 0.1 and a 0.02 second frame, x is 0.4 and
  // decay about 0.67.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}
}  // namespace

void CameraFollow::OnFrame() {
  if (!targetPosition) return;
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  const glm::vec3 goal = targetPosition->GetTransform().Position();
  if (dt > 0) t.SetPosition(SmoothDamp(t.Position(), goal, velocity, kSmoothTime, dt));
  if (!targetLookAt) return;
  // Measured from the goal, not the lagging camera, so the glide itself does not swing the
  // heading.
  const glm::vec3 look = targetLookAt->GetTransform().Position() - goal;
  // Straight up or down has no heading to turn to.
  if (glm::length(look) < 1e-6f || std::abs(glm::normalize(look).y) > 0.999f) return;
  const glm::quat want = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
  // The clamp stops long frames overshooting: from 0.2 seconds the turn completes at once.
  t.SetRotation(PortableMath::Slerp(t.Rotation(), want, Mathf::Clamp01(5 * dt)));
}
