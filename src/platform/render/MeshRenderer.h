#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. A body mesh's blend shape is
// set by weight: 100 is fat, 0 slim.
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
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
  // A limb takes its blend weight from the body it hangs from: a fat figure's arms move out with it.
  Ref<MeshRenderer> blendFrom;
  // A piece of a figure (an arm, a leg) whose far form, drawn by this renderer of the figure's body,
  // already holds it: the piece is left out while the body draws its far form.
  Ref<MeshRenderer> pieceOf;
  // Shown as a flat silhouette wherever something else stands in front of it, so that the player's
  // character can be found behind a wall or a screen.
  bool showThrough = false;

 private:
  float m_BlendShapeWeight = 0;
};
