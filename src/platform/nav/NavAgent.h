#pragma once
// NavAgent: a walker on the navigation mesh (customers, workers, the player). The Navigation
// service moves it at the start of every frame, with the other agents of the crowd, steering round
// them, and writes its position (and, with updateRotation, its heading) to the object's transform.
//
//   agent.speed = 2;
//   agent.SetDestination(spot);            // the path is found during the next crowd step
//   agent.isStopped = true;                // stands still, keeping its destination
//   glm::vec3 v = agent.Velocity();        // what the walker feeds to its "Run" blend
//   agent.Move(direction * dt * speed);    // the player: a relative move that slides along edges
//
// A disabled agent leaves the crowd; enabled again, it joins where its transform stands. Moving
// the transform of an enabled agent from outside places the agent there (as Warp does).
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Navigation;

class NavAgent : public Component {
 public:
  ~NavAgent() override;

  float speed = 3.5f;          // top speed, metres per second
  float acceleration = 20;     // metres per second squared
  float angularSpeed = 360;    // degrees per second, when updateRotation turns the object
  float radius = 0.35f;
  float height = 2;
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;
  // false: others steer round this agent but do not shove it (the player, moved by the stick).
  bool pushedByOthers = true;

  // Asks for a path to the mesh point nearest the given point; false when there is none near it.
  bool SetDestination(glm::vec3 point);
  glm::vec3 Destination() const { return m_Destination; }
  bool HasDestination() const { return m_HasDestination; }
  void ResetPath();
  // The path is still being looked for.
  bool PathPending() const;
  bool HasPath() const;
  // Along the path to the destination; 0 without one.
  float RemainingDistance() const;
  glm::vec3 Velocity() const;
  glm::vec3 DesiredVelocity() const;
  glm::vec3 Position() const;

  // Places the agent at the mesh point nearest the given point, forgetting its path.
  bool Warp(glm::vec3 point);
  // Moves by an offset over the mesh, sliding along its edge; no path finding.
  void Move(glm::vec3 offset);
  bool IsOnNavMesh() const { return m_Index >= 0; }

  static const std::vector<NavAgent*>& Enabled() { return s_Enabled; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class Navigation;
  void Leave();

  static inline std::vector<NavAgent*> s_Enabled;
  Navigation* m_Nav = nullptr;
  int m_Index = -1;                 // slot in the crowd
  std::uint32_t m_MeshGeneration = 0;
  bool m_Warned = false;
  // The last point asked for and the mesh point nearest it: walkers ask for the same goal every
  // frame, and the answer holds while the mesh is the same.
  struct Asked {
    const Navigation* nav = nullptr;
    std::uint64_t revision = 0;
    glm::vec3 point{0};
    bool found = false;
    unsigned int ref = 0;
    glm::vec3 at{0};
  };
  Asked m_Asked;
  glm::vec3 m_Destination{0};
  bool m_HasDestination = false;
  bool m_Requested = false;         // the destination was handed to the crowd
  bool m_AppliedStop = false;
  glm::vec3 m_Written{std::numeric_limits<float>::quiet_NaN()};  // last position written to the transform
  float m_AppliedSpeed = -1, m_AppliedAccel = -1, m_AppliedRadius = -1, m_AppliedHeight = -1;
};
