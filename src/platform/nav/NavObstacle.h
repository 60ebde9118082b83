#pragma once
// NavObstacle: a box that a scene object (a machine, a wall, a desk) cuts out of the navigation
// mesh while it is live. Switching it on or off, or Refresh() after the object moved, marks the
// tiles it touches; they change at the next NavMesh::RebuildChangedTiles (the game calls that when
// a build is finished, so walkers go round the new machine).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Navigation;

class NavObstacle : public Component {
 public:
  ~NavObstacle() override;

  glm::vec3 center{0, 0.75f, 0};  // local middle of the box
  glm::vec3 size{2, 1.5f, 2};     // local extents, scaled by the object

  // Takes the object's present position, turn and scale.
  void Refresh();
  bool IsCarving() const { return m_Id != 0; }

  static const std::vector<NavObstacle*>& Live() { return s_Live; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class Navigation;
  void Attach(Navigation& nav);
  void Detach();
  static inline std::vector<NavObstacle*> s_Live;
  Navigation* m_Nav = nullptr;
  int m_Id = 0;
};
