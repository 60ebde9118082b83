/*
 * Links a component to its slot in the Detour crowd. Most methods have two modes: with a
 * Navigation and a slot (m_Index >= 0) they read or change the crowd's agent, otherwise they fall
 * back to the transform or to stored values. A destination is first snapped to the mesh and kept
 * here, then handed to the crowd at once or left waiting with m_Requested false. The enabled list
 * holds raw pointers, so leaving has to take the agent out of it.
 */
#include "platform/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/nav/Navigation.h"

namespace {
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

NavAgent::~NavAgent() { Leave(); }

void NavAgent::OnEnabled() {
  // Guards against a second entry when the agent is enabled twice.
  if (std::find(s_Enabled.begin(), s_Enabled.end(), this) == s_Enabled.end()) s_Enabled.push_back(this);
  if (Navigation* n = Navigation::Current(); n && m_Index < 0) n->Admit(*this);
}

void NavAgent::OnDisabled() { Leave(); }
void NavAgent::OnDestroyed() { Leave(); }

void NavAgent::Leave() {
  if (m_Nav) m_Nav->Release(*this);
  m_Index = -1;
  std::erase(s_Enabled, this);
}

bool NavAgent::SetDestination(glm::vec3 point) {
  Navigation* n = m_Nav ? m_Nav : Navigation::Current();
  if (!n || !n->EnsureCrowd()) return false;
  Asked& asked = m_Asked;
  // The point is compared exactly; a changed mesh revision also forces a new search, since the
  // stored polygon reference may no longer hold.
  if (asked.nav != n || asked.revision != n->Mesh().Revision() || asked.point != point) {
    asked.nav = n;
    asked.revision = n->Mesh().Revision();
    asked.point = point;
    asked.found = n->Nearest(point, asked.ref, asked.at);
  }
  // An earlier destination stays in force when the new point has no mesh near it.
  if (!asked.found) return false;
  const glm::vec3 at = asked.at;
  // Walkers ask again every frame; the same goal keeps the path it has.
  const bool same = m_HasDestination && glm::length(at - m_Destination) < 1e-4f && m_Requested;
  m_Destination = at;
  m_HasDestination = true;
  if (same) return true;
  m_Requested = false;
  // A stopped agent or one outside the crowd just keeps the goal, with m_Requested false.
  if (m_Index >= 0 && !isStopped) n->RequestDestination(*this);
  return true;
}

void NavAgent::ResetPath() {
  m_HasDestination = false;
  m_Requested = false;
  if (m_Nav && m_Index >= 0) m_Nav->m_Crowd->resetMoveTarget(m_Index);
}

bool NavAgent::PathPending() const {
  if (!m_HasDestination) return false;
  // A goal not yet handed over counts as pending, unless the agent is stopped.
  if (!m_Nav || m_Index < 0 || !m_Requested) return !isStopped;
  const dtCrowdAgent* ag = m_Nav->m_Crowd->getAgent(m_Index);
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::HasPath() const {
  if (!m_HasDestination || !m_Nav || m_Index < 0) return false;
  const dtCrowdAgent* ag = m_Nav->m_Crowd->getAgent(m_Index);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavAgent::RemainingDistance() const {
  if (!m_HasDestination) return 0;
  const glm::vec3 pos = Position();
  if (!m_Nav || m_Index < 0) return glm::length(m_Destination - pos);
  const dtCrowdAgent* ag = m_Nav->m_Crowd->getAgent(m_Index);
  // Without a valid path or corners, the straight line to the goal stands in.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::length(m_Destination - pos);
  float d = 0;
  glm::vec3 at = pos;
  // From (0,0,0) by corners (3,0,0) and (3,0,4) this gives 3 + 4 = 7. If the goal is (3,0,10) and
  // the last corner is not the end, 6 more are added.
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::length(c - at);
    at = c;
  }
  // The corners seen so far may stop short of the goal.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(m_Destination - at);
  return d;
}

glm::vec3 NavAgent::Velocity() const {
  if (!m_Nav || m_Index < 0 || m_AppliedStop) return glm::vec3(0);
  return V(m_Nav->m_Crowd->getAgent(m_Index)->vel);
}

glm::vec3 NavAgent::DesiredVelocity() const {
  if (!m_Nav || m_Index < 0 || m_AppliedStop) return glm::vec3(0);
  return V(m_Nav->m_Crowd->getAgent(m_Index)->dvel);
}

glm::vec3 NavAgent::Position() const {
  if (!m_Nav || m_Index < 0) return GetTransform().Position();
  return V(m_Nav->m_Crowd->getAgent(m_Index)->npos);
}

bool NavAgent::Warp(glm::vec3 point) {
  m_HasDestination = false;
  m_Requested = false;
  if (!m_Nav || m_Index < 0) {
    GetTransform().SetPosition(point);
    Navigation* n = Navigation::Current();
    // Admission comes after the transform is set, because an agent joins where its transform
    // stands.
    if (n && IsActiveAndEnabled()) n->Admit(*this);
    return m_Index >= 0;
  }
  Navigation* n = m_Nav;
  unsigned int ref = 0;
  glm::vec3 at;
  if (!n->Nearest(point, ref, at)) return false;
  n->Release(*this);
  GetTransform().SetPosition(at);
  n->Admit(*this);
  return m_Index >= 0;
}

void NavAgent::Move(glm::vec3 offset) {
  if (!m_Nav || m_Index < 0) return;
  dtCrowdAgent* ag = m_Nav->m_Crowd->getEditableAgent(m_Index);
  const glm::vec3 goal = V(ag->npos) + offset;
  NavMesh& mesh = m_Nav->Mesh();
  // The corridor keeps the move on the mesh, so its resulting position, not the goal, is copied to
  // npos.
  if (!ag->corridor.movePosition(&goal.x, mesh.Query(), &mesh.Filter())) return;
  std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(ag->npos));
  // The cached wall segments belong to the old place.
  ag->boundary.reset();
  if (updatePosition) {
    GetTransform().SetPosition(V(ag->npos));
    // Remembers this write, so that it can be told from a move made by outside code.
    m_Written = GetTransform().Position();
  }
}
