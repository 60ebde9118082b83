/*
 * Keeps one box in the mesh of the current Navigation while the component is enabled. Enabling
 * lists it in s_Live and attaches it at once if a service exists; otherwise
 * Navigation::AdoptObstacles finds it in that list later.
 */
#include "platform/nav/NavObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/Navigation.h"

namespace {
NavObstacleBox BoxOf(const NavObstacle& o) {
  const Transform& t = o.Object().GetTransform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  // A quarter turn about +Y takes right to (0, 0, -1): Atan2 gives -90 degrees, and the minus
  // below makes it 90.
  const glm::vec3 right = t.Right();
  NavObstacleBox b;
  b.center = t.TransformPoint(o.center);
  b.halfExtents = o.size * scale * 0.5f;
  // Only the turn about the vertical axis counts on a flat floor.
  b.yawDegrees = -PortableMath::Atan2(right.z, right.x) * 180.0f / 3.14159265f;
  return b;
}
}  // namespace

NavObstacle::~NavObstacle() {
  Detach();
  std::erase(s_Live, this);
}

void NavObstacle::OnEnabled() {
  if (std::find(s_Live.begin(), s_Live.end(), this) == s_Live.end()) s_Live.push_back(this);
  if (Navigation* n = Navigation::Current()) Attach(*n);
}

void NavObstacle::OnDisabled() {
  Detach();
  std::erase(s_Live, this);
}

void NavObstacle::OnDestroyed() { OnDisabled(); }

void NavObstacle::Attach(Navigation& nav) {
  if (m_Nav) return;
  m_Nav = &nav;
  m_Id = nav.Mesh().AddObstacle(BoxOf(*this));
}

void NavObstacle::Detach() {
  // Navigation's destructor clears both members, so an obstacle that outlives the service skips
  // this call.
  if (m_Nav && m_Id) m_Nav->Mesh().RemoveObstacle(m_Id);
  m_Nav = nullptr;
  m_Id = 0;
}

void NavObstacle::Refresh() {
  if (m_Nav && m_Id) m_Nav->Mesh().MoveObstacle(m_Id, BoxOf(*this));
}
