#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. A body mesh's blend shape is
// set by weight: 100 is fat, 0 slim.
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
      : mesh(std::move(m)), material(std::move(mat)) {}

  void SetBlendShapeWeight(float weight) { m_BlendShapeWeight = std::clamp(weight, 0.0f, 100.0f); }
  float BlendShapeWeight() const { return m_BlendShapeWeight; }

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  glm::vec4 tint{1};                 // multiplies the material colour for this object only
  glm::vec2 textureScale{1};         // texture coordinates are scaled, then offset
  glm::vec2 textureOffset{0};
  bool castShadow = true;            // a soft contact shadow on the floor under the object
  float shadowSize = 1;              // scales the shadow beyond the mesh's footprint

 private:
  float m_BlendShapeWeight = 0;
};
