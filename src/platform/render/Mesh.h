#pragma once
// Mesh: a flat-shaded triangle list kept on the CPU, with an optional blend shape. Every triangle has
// its own three vertices, so the face normal is the vertex normal and the look stays low-poly. (The
// renderer shares corners and lights each triangle with the normals of its last corner.)
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0};
  // Blend shape: the offset that weight 100 adds to the position and to the normal.
  glm::vec3 blendPosition{0};
  glm::vec3 blendNormal{0};
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;  // three per triangle
  bool hasBlendShape = false;
  // A simpler mesh of the whole figure this mesh belongs to (with its limbs, where they hang as
  // pieces of their own), drawn in its place where the figure looks small on the screen; none for
  // most meshes.
  std::shared_ptr<Mesh> farForm;

  size_t TriangleCount() const { return vertices.size() / 3; }
  // Marks the data as changed so that a GPU copy is refreshed.
  void Touch() { ++m_Version; }
  uint64_t Version() const { return m_Version; }
  void RecomputeBounds();
  glm::vec3 BoundsMin() const { return m_BoundsMin; }
  glm::vec3 BoundsMax() const { return m_BoundsMax; }
  // The vertex position with the blend shape applied at a weight in [0, 100].
  glm::vec3 BlendedPosition(size_t index, float weight) const;

 private:
  uint64_t m_Version = 1;
  glm::vec3 m_BoundsMin{0};
  glm::vec3 m_BoundsMax{0};
};
