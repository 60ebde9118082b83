#include "platform/render/Mesh.h"

#include <algorithm>

void Mesh::RecomputeBounds() {
  if (vertices.empty()) {
    m_BoundsMin = m_BoundsMax = glm::vec3(0);
    return;
  }
  m_BoundsMin = m_BoundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    // The bounds cover both ends of the blend shape, so a fat body never pokes out of them.
    for (const glm::vec3& p : {v.position, v.position + v.blendPosition}) {
      m_BoundsMin = glm::min(m_BoundsMin, p);
      m_BoundsMax = glm::max(m_BoundsMax, p);
    }
  }
}

glm::vec3 Mesh::BlendedPosition(size_t index, float weight) const {
  const MeshVertex& v = vertices[index];
  return v.position + v.blendPosition * (std::clamp(weight, 0.0f, 100.0f) / 100.0f);
}
