/*
 * Each frame the stroller either counts down its pause or steps over the floor towards its next
 * waypoint, wrapping to the first after the last.
 */
#include "content/demo/DemoStroller.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

void DemoStroller::OnFrame() {
  if (waypoints.empty()) return;
  const float dt = Time::DeltaTime();
  if (m_Wait > 0) {
    m_Wait -= dt;
    return;
  }
  Transform& t = GetTransform();
  const glm::vec3 goal = waypoints[m_Next % waypoints.size()];
  glm::vec3 to = goal - t.Position();
  to.y = 0;
  const float distance = glm::length(to);
  if (distance < 0.05f) {
    m_Next = (m_Next + 1) % waypoints.size();
    m_Wait = pause;
    if (m_Next == 0 && body) body->SetBlendShapeWeight(body->BlendShapeWeight() - 10);
    return;
  }
  // Anything closer than 0.05 has already returned above, so this division never meets a zero
  // length; the min below then keeps a long frame from overshooting the goal.
  const glm::vec3 dir = to / distance;
  t.SetPosition(t.Position() + dir * std::min(distance, speed * dt));
  t.SetRotation(glm::slerp(t.Rotation(), glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)), glm::clamp(dt * 8, 0.0f, 1.0f)));
  m_Phase += dt * 10;
  // A slight sway reads as walking from above.
  if (body) body->GetTransform().SetLocalEulerAngles({0, 0, std::sin(m_Phase) * 4});
}
