/*
 * Each frame the joystick's axes become a step clamped to the bounds, a turn towards it and a hop
 * of the body, whose phase restarts when the push ends.
 */
#include "content/demo/DemoWalker.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"

void DemoWalker::OnFrame() {
  const float dt = Time::DeltaTime();
  Transform& t = GetTransform();
  const Joystick* stick = joystick.Get();
  const glm::vec2 axes = stick && stick->IsActiveAndEnabled() ? stick->Axes() : glm::vec2(0);
  const glm::vec3 move(axes.x, 0, axes.y);
  const float amount = glm::length(move);
  if (amount > 0.01f) {
    glm::vec3 p = t.Position() + move * speed * dt;
    p.x = glm::clamp(p.x, boundsMin.x, boundsMax.x);
    p.z = glm::clamp(p.z, boundsMin.y, boundsMax.y);
    // Measured after the clamp, so pushing straight against a bound adds nothing.
    m_Travelled += glm::length(p - t.Position());
    t.SetPosition(p);
    const glm::quat goal = glm::quatLookAtLH(move / amount, glm::vec3(0, 1, 0));
    t.SetRotation(glm::slerp(t.Rotation(), goal, glm::clamp(dt * turnRate, 0.0f, 1.0f)));
    m_Phase += dt * 14 * amount;
  } else {
    m_Phase = 0;
  }
  if (SceneObject* b = body.Get()) {
    // The absolute sine gives hops upward from 0 only; a push of 0.5 tops out at 0.06.
    const float bob = std::abs(std::sin(m_Phase)) * 0.12f * glm::min(amount, 1.0f);
    glm::vec3 p = b->GetTransform().LocalPosition();
    p.y = bob;
    b->GetTransform().SetLocalPosition(p);
  }
}
