/*
 * Keeps the shared list of colliders in the world in step with the enable, disable and destroy
 * hooks, and works out a volume's height range.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

Collider::Collider() : m_Serial(s_NextSerial++) {}

// An engine torn down as a whole frees its components without their hooks.
Collider::~Collider() { Leave(); }

const std::string& Collider::Tag() const { return Object().Tag(); }
bool Collider::CompareTag(const std::string& tag) const { return Object().CompareTag(tag); }

glm::vec2 Collider::HeightRange() const {
  const Transform& t = Object().GetTransform();
  const float y = t.TransformPoint(center).y;
  const bool standingCapsule = shape == Shape::Capsule && direction == Axis::Y;
  // The absolute scale keeps low below high on a mirrored object: height 2 at scale -1.5 spans 3.
  const float h = (standingCapsule ? length : height) * std::abs(t.LossyScale().y);
  return {y - h / 2, y + h / 2};
}

void Collider::OnEnabled() {
  if (m_InWorld) return;
  m_InWorld = true;
  m_Clean = false;
  // Lets the physics world tell a collider that left and came back between two steps from one that
  // stayed.
  ++m_Generation;
  s_InWorld.push_back(this);
}

void Collider::OnDisabled() { Leave(); }
void Collider::OnDestroyed() { Leave(); }

void Collider::Leave() {
  if (!m_InWorld) return;
  m_InWorld = false;
  m_Clean = false;
  auto it = std::find(s_InWorld.begin(), s_InWorld.end(), this);
  if (it != s_InWorld.end()) s_InWorld.erase(it);
}
