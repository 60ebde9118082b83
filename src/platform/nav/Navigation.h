#pragma once
// Navigation: the navigation service of an engine. It owns the navigation mesh and the crowd of
// agents on it (DetourCrowd: paths, steering, avoidance of one another), and steps the crowd in
// FramePhase::Input, at the start of each frame, so that what components read in their frame
// hooks is where the agents stand this frame.
//
// Obstacles come from NavObstacle components (or NavMesh::AddObstacle directly). Rebuilding
// tiles of the mesh (NavMesh::RebuildChangedTiles) is safe at any time: agents on a changed tile
// find their way again at the next step.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/nav/NavMesh.h"

class Engine;
class NavAgent;
class dtCrowd;

class Navigation {
 public:
  explicit Navigation(Engine& engine, NavBuildSettings settings = {}, int maxAgents = 256);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  static Navigation* Current() { return s_Current; }

  NavMesh& Mesh() { return m_Mesh; }
  const NavMesh& Mesh() const { return m_Mesh; }
  // One crowd step of dt seconds (the phase hook passes the frame time).
  void Step(float dt);
  // Brings in the NavObstacle components that went live before this service existed (the level
  // loader calls it before the first build; each step does too).
  void AdoptObstacles();
  int AgentCount() const;

 private:
  friend class NavAgent;
  bool EnsureCrowd();
  bool Admit(NavAgent& a);
  void Release(NavAgent& a);
  void Apply(NavAgent& a);
  void RequestDestination(NavAgent& a);
  void WriteBack(NavAgent& a, float dt);
  bool Nearest(glm::vec3 p, unsigned int& ref, glm::vec3& out) const;

  static inline Navigation* s_Current = nullptr;
  Navigation* m_Previous;
  NavMesh m_Mesh;
  int m_MaxAgents;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> m_Crowd;
  std::uint32_t m_CrowdGeneration = 0;
  unsigned m_Steps = 0;
  std::vector<std::pair<NavAgent*, glm::vec3>> m_Held;  // kept from step to step: no allocation a frame
  Subscription m_Hook;
};
