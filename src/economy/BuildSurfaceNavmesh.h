#pragma once
// BuildSurfaceNavmesh: on a machine or a built object; cuts the object's footprint out of the
// walkable floor so that customers and workers walk round it. A machine in the gym from the start
// cuts it when it comes into play (before the floor's first build); a bought one again where it lands.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class NavMesh;

class BuildSurfaceNavmesh : public Component {
 public:
  // Adds the footprint (once) and rebuilds the tiles it touches.
  void BuildNavMeshSurface();
  bool HasObstacle() const { return m_ObstacleId != 0; }

  // The footprint: half extents of the box the object stands in, centred on the object.
  glm::vec3 m_NavMeshSurface{0.75f, 0.75f, 0.75f};

  template <class V>
  void Visit(V& v) {
    v("m_NavMeshSurface", m_NavMeshSurface);
  }

 protected:
  void OnCreated() override { BuildNavMeshSurface(); }

 private:
  int m_ObstacleId = 0;
};
