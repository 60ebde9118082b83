/*
 * Steps a Detour crowd over the navigation mesh each frame and carries state between it and the
 * NavAgent components. Step attaches waiting obstacles, makes sure the crowd matches the present
 * mesh, admits agents without a slot, passes changed settings and destinations in through Apply,
 * updates the crowd and writes positions and facing back. An agent's m_Index is its crowd slot and
 * holds only for the mesh generation that crowd was made for; -1 makes the next Step admit it
 * again. A new service becomes Current and, if it still is when it goes, puts the former one back.
 */
#include "platform/nav/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "Detour built with 64-bit polygon references");

namespace {
constexpr float kMaxAgentRadius = 1.0f;
constexpr float kTeleport = 1e-3f;  // a transform this far from where we left it was moved from outside

dtCrowdAgentParams ParamsOf(const NavAgent& a) {
  dtCrowdAgentParams p{};
  // The crowd is set up for kMaxAgentRadius at most, so a larger agent is steered as if its radius
  // were 1. The two ranges below grow with the result: radius 0.5 gives 4 and 15.
  p.radius = std::min(a.radius, kMaxAgentRadius);
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  p.collisionQueryRange = p.radius * 8;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}
}  // namespace

Navigation::Navigation(Engine& engine, NavBuildSettings settings, int maxAgents)
    : m_Previous(s_Current), m_Mesh(settings), m_MaxAgents(maxAgents), m_Crowd(nullptr, dtFreeCrowd) {
  s_Current = this;
  m_Hook = engine.AddPhaseHook(FramePhase::Input, [this] { Step(Time::DeltaTime()); });
}

Navigation::~Navigation() {
  // Agents and obstacles may outlive the service. Their links are cut without removing them one by
  // one, since the mesh and the crowd go with it.
  for (NavObstacle* o : NavObstacle::Live())
    if (o->m_Nav == this) {
      o->m_Nav = nullptr;
      o->m_Id = 0;
    }
  for (NavAgent* a : NavAgent::Enabled())
    if (a->m_Nav == this) {
      a->m_Nav = nullptr;
      a->m_Index = -1;
    }
  if (s_Current == this) s_Current = m_Previous;
}

int Navigation::AgentCount() const {
  if (!m_Crowd) return 0;
  int n = 0;
  // getAgentCount is the size of the pool, so only the active slots are counted.
  for (int i = 0; i < m_Crowd->getAgentCount(); ++i) n += m_Crowd->getAgent(i)->active ? 1 : 0;
  return n;
}

// Makes the crowd once a mesh is built and again when its generation changes, because a crowd
// keeps a pointer to the mesh it was initialised with. On false, the next step tries again.
bool Navigation::EnsureCrowd() {
  if (!m_Mesh.IsBuilt()) return false;
  if (m_Crowd && m_CrowdGeneration == m_Mesh.MeshGeneration()) return true;
  m_Crowd.reset(dtAllocCrowd());
  if (!m_Crowd->init(m_MaxAgents, kMaxAgentRadius, m_Mesh.Detour())) {
    Log::Error("Navigation: the crowd could not be set up.");
    m_Crowd.reset();
    return false;
  }
  dtObstacleAvoidanceParams avoid;
  // ParamsOf selects slot 0; copying it first keeps the defaults of the fields not set here.
  std::memcpy(&avoid, m_Crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  m_Crowd->setObstacleAvoidanceParams(0, &avoid);
  m_CrowdGeneration = m_Mesh.MeshGeneration();
  // A new mesh: everyone joins again where they stand.
  for (NavAgent* a : NavAgent::Enabled())
    if (a->m_Nav == this) a->m_Index = -1;
  return true;
}

bool Navigation::Nearest(glm::vec3 p, unsigned int& ref, glm::vec3& out) const {
  if (!m_Crowd) return false;
  const float* half = m_Crowd->getQueryHalfExtents();
  float nearest[3];
  ref = 0;
  m_Mesh.Query()->findNearestPoly(&p.x, half, m_Crowd->getFilter(0), &ref, nearest);
  if (!ref) return false;
  out = {nearest[0], nearest[1], nearest[2]};
  return true;
}

// Gives the agent a crowd slot at the mesh point nearest to it. After a failure Step tries again
// each frame, and m_Warned holds the log to one line until an attempt succeeds.
bool Navigation::Admit(NavAgent& a) {
  if (!EnsureCrowd()) return false;
  Transform& t = a.GetTransform();
  unsigned int ref = 0;
  glm::vec3 at;
  if (!Nearest(t.Position(), ref, at)) {
    if (!a.m_Warned) Log::Warning("NavAgent '" + a.Name() + "' is not on the navigation mesh.");
    a.m_Warned = true;
    return false;
  }
  const dtCrowdAgentParams params = ParamsOf(a);
  const int idx = m_Crowd->addAgent(&at.x, &params);
  if (idx < 0) {
    if (!a.m_Warned) Log::Warning("NavAgent '" + a.Name() + "': the crowd is full.");
    a.m_Warned = true;
    return false;
  }
  a.m_Warned = false;
  a.m_Nav = this;
  a.m_Index = idx;
  a.m_MeshGeneration = m_CrowdGeneration;
  a.m_AppliedSpeed = a.speed;
  a.m_AppliedAccel = a.acceleration;
  a.m_AppliedRadius = a.radius;
  a.m_AppliedHeight = a.height;
  a.m_AppliedStop = false;
  a.m_Requested = false;
  if (a.updatePosition) t.SetPosition(at);
  // Read back from the transform, because Step compares against this value to notice a move from
  // outside.
  a.m_Written = t.Position();
  if (a.m_HasDestination && !a.isStopped) RequestDestination(a);
  return true;
}

void Navigation::Release(NavAgent& a) {
  // A slot number from an earlier crowd may belong to another agent by now, hence the generation
  // check.
  if (m_Crowd && a.m_Index >= 0 && a.m_MeshGeneration == m_CrowdGeneration) m_Crowd->removeAgent(a.m_Index);
  a.m_Index = -1;
  a.m_Nav = nullptr;
}

void Navigation::RequestDestination(NavAgent& a) {
  unsigned int ref = 0;
  glm::vec3 at;
  // With no mesh near the destination m_Requested is not set, so Apply asks again at the next
  // step.
  if (a.m_Index < 0 || !Nearest(a.m_Destination, ref, at)) return;
  m_Crowd->requestMoveTarget(a.m_Index, ref, &at.x);
  a.m_Requested = true;
}

void Navigation::Apply(NavAgent& a) {
  if (a.speed != a.m_AppliedSpeed || a.acceleration != a.m_AppliedAccel || a.radius != a.m_AppliedRadius ||
      a.height != a.m_AppliedHeight) {
    const dtCrowdAgentParams params = ParamsOf(a);
    m_Crowd->updateAgentParameters(a.m_Index, &params);
    a.m_AppliedSpeed = a.speed;
    a.m_AppliedAccel = a.acceleration;
    a.m_AppliedRadius = a.radius;
    a.m_AppliedHeight = a.height;
  }
  // Steering round others costs most of a crowd step; an agent with nobody near follows its path.
  dtCrowdAgent* ag = m_Crowd->getEditableAgent(a.m_Index);
  // nneis comes from the last crowd update, so avoidance is switched on one step after a neighbour
  // appears.
  const bool avoid = ag->nneis > 0;
  if (avoid != ((ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0))
    ag->params.updateFlags ^= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Straightening the path by line of sight every fourth step, agents taking turns, walks the
  // same lines for a quarter of the ray casts.
  const bool straighten = (m_Steps + static_cast<unsigned>(a.m_Index)) % 4 == 0;
  if (straighten != ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) != 0))
    ag->params.updateFlags ^= DT_CROWD_OPTIMIZE_VIS;
  if (a.isStopped) {
    // The target is dropped once per stop. Clearing m_Requested makes Apply ask for the
    // destination again when the agent resumes.
    if (!a.m_AppliedStop) m_Crowd->resetMoveTarget(a.m_Index);
    a.m_AppliedStop = true;
    a.m_Requested = false;
    // A stopped agent stands: no glide while it slows down.
    std::memset(ag->vel, 0, sizeof(ag->vel));
    std::memset(ag->dvel, 0, sizeof(ag->dvel));
    std::memset(ag->nvel, 0, sizeof(ag->nvel));
    return;
  }
  a.m_AppliedStop = false;
  if (a.m_HasDestination && !a.m_Requested) RequestDestination(a);
}

void Navigation::WriteBack(NavAgent& a, float dt) {
  const dtCrowdAgent* ag = m_Crowd->getAgent(a.m_Index);
  Transform& t = a.GetTransform();
  if (a.updatePosition) {
    t.SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
    a.m_Written = t.Position();
  }
  const glm::vec2 flat(ag->vel[0], ag->vel[2]);
  if (a.updateRotation && !a.isStopped && glm::length(flat) > 0.1f) {
    const float yaw = PortableMath::Atan2(flat.x, flat.y);
    const glm::quat goal = PortableMath::AngleAxis(yaw, glm::vec3(0, 1, 0));
    const glm::quat now = t.Rotation();
    const glm::quat turn = goal * glm::inverse(now);
    const float step = glm::radians(a.angularSpeed) * dt;
    // A walker mostly faces the way it goes: where the turn left is surely within this frame's
    // step, it takes the goal, as the exact angle would have said (asin(s) <= s / sqrt(1 - s^2),
    // with room for the last bits), and the arc sine is not worked out.
    if (std::fabs(turn.w) > 0.877582561890372716130286068203503191f) {  // cos(1/2): Angle's small-angle form
      // s2 is the squared sine of half the turn. At 360 degrees a second and 60 frames, step is
      // 0.1047 and its square 0.01097; with 4 degrees left, s2 is 0.00122 and the left side
      // 0.00488, so the goal is taken.
      const float s2 = turn.x * turn.x + turn.y * turn.y + turn.z * turn.z;
      if (s2 < 0.25f && 4.0f * s2 / (1.0f - s2) < step * step * 0.9999f) {
        t.SetRotation(goal);
        return;
      }
    }
    const float angle = PortableMath::Angle(turn);
    // A longer turn goes part of the way: 6 degrees out of 90 is a Slerp by 1/15. The 1e-4 test
    // keeps the division away from an angle near zero.
    t.SetRotation(angle <= step || angle < 1e-4f ? goal : PortableMath::Slerp(now, goal, step / angle));
  }
}

void Navigation::AdoptObstacles() {
  for (NavObstacle* o : NavObstacle::Live())
    if (!o->m_Nav) o->Attach(*this);
}

void Navigation::Step(float dt) {
  AdoptObstacles();
  if (!EnsureCrowd()) return;
  ++m_Steps;
  for (NavAgent* a : NavAgent::Enabled()) {
    // Admit has already passed on the settings and any destination, so a new agent skips Apply but
    // still takes part in the update below.
    if (a->m_Index < 0 || a->m_Nav != this) {
      Admit(*a);
      continue;
    }
    if (a->updatePosition && glm::length(a->GetTransform().Position() - a->m_Written) > kTeleport)
      a->Warp(a->GetTransform().Position());
    Apply(*a);
  }
  // Agents that others may not shove keep where they stood before the crowd moved.
  std::vector<std::pair<NavAgent*, glm::vec3>>& held = m_Held;
  held.clear();
  for (NavAgent* a : NavAgent::Enabled())
    if (a->m_Nav == this && a->m_Index >= 0 && !a->pushedByOthers && !a->m_HasDestination)
      held.emplace_back(a, a->Position());
  if (dt > 0) m_Crowd->update(dt, nullptr);
  for (auto& [a, at] : held) {
    dtCrowdAgent* ag = m_Crowd->getEditableAgent(a->m_Index);
    // The corridor is moved back along the mesh, not just npos, and npos then takes the point it
    // reached, so that both agree at the next update.
    ag->corridor.movePosition(&at.x, m_Mesh.Query(), &m_Mesh.Filter());
    std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(ag->npos));
    std::memset(ag->vel, 0, sizeof(ag->vel));
  }
  for (NavAgent* a : NavAgent::Enabled())
    if (a->m_Nav == this && a->m_Index >= 0) WriteBack(*a, dt);
}
