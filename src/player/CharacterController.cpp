/*
 * Each frame the keys turn the character and push its velocity, which is capped, used to move
 * within a rectangle and then damped by friction. Velocity, walk blend and swing phase persist
 * between frames, so motion coasts and the limbs ease in and out of their swing.
 */
#include "player/CharacterController.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"

void CharacterController::OnFrame() {
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  if (Input::GetKey(Key::Left))
    t.SetLocalRotation(t.LocalRotation() * PortableMath::AngleAxis(glm::radians(-kTurnSpeed * dt), glm::vec3(0, 1, 0)));
  if (Input::GetKey(Key::Right))
    t.SetLocalRotation(t.LocalRotation() * PortableMath::AngleAxis(glm::radians(kTurnSpeed * dt), glm::vec3(0, 1, 0)));

  bool walking = false;
  // The model faces its back along its forward axis, so "up" pushes it backwards.
  if (Input::GetKey(Key::Up)) {
    velocity -= t.Forward() * acceleration * dt;
    walking = true;
  }
  if (Input::GetKey(Key::Down)) {
    velocity += t.Forward() * acceleration * dt;
    walking = true;
  }

  const float limit = maxSpeed * friction;
  const float speed = glm::length(velocity);
  // With the defaults the limit is 5, so a velocity of length 8 is scaled by 0.625 and keeps its
  // direction.
  if (speed > limit && speed > 0) velocity *= limit / speed;
  glm::vec3 p = t.Position() + velocity * dt * friction;
  // The y parts of minPos and maxPos bound world z, and the two corners may come in either order.
  p.x = Mathf::Clamp(p.x, std::min(minPos.x, maxPos.x), std::max(minPos.x, maxPos.x));
  p.z = Mathf::Clamp(p.z, std::min(minPos.y, maxPos.y), std::max(minPos.y, maxPos.y));
  t.SetPosition(p);
  velocity /= 1 + friction * dt;

  // A frame of 0.02 s shifts the blend by 0.2, so five such frames fade the swing fully in or out.
  walkAnimT = Mathf::Clamp01(walkAnimT + (walking ? 1 : -1) * dt / kWalkFadeTime);
  walkAnimRot += dt * 10;
  if (walkAnimRot > glm::two_pi<float>()) walkAnimRot -= glm::two_pi<float>();

  const float swing = walkAnimT * 45;
  Swing(leftArm, PortableMath::Sin(walkAnimRot) * swing);
  Swing(rightLeg, PortableMath::Sin(walkAnimRot) * swing);
  // Half a turn of phase sets this pair against the left arm and right leg.
  Swing(rightArm, PortableMath::Sin(walkAnimRot + glm::pi<float>()) * swing);
  Swing(leftLeg, PortableMath::Sin(walkAnimRot + glm::pi<float>()) * swing);
}

void CharacterController::Swing(const Ref<SceneObject>& limb, float angleDegrees) {
  if (limb) limb->GetTransform().SetLocalRotation(PortableMath::AngleAxis(glm::radians(angleDegrees), glm::vec3(1, 0, 0)));
}
