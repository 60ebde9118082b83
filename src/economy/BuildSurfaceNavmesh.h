#pragma once
// BuildSurfaceNavmesh: on a built object; cuts the object's footprint out of the walkable floor so
// that customers and workers walk round it.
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

 private:
  int m_ObstacleId = 0;
};
