#pragma once
// Material: how a surface looks, a main texture tinted by a colour. Materials are shared: swapping the
// main texture of the ground or palette material changes every object that uses it at once.
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/Texture.h"

class Material {
 public:
  Material() = default;
  Material(std::shared_ptr<Texture> texture, glm::vec4 color = glm::vec4(1))
      : mainTexture(std::move(texture)), color(color) {}

  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
  const std::shared_ptr<Texture>& MainTexture() const { return mainTexture; }

  std::shared_ptr<Texture> mainTexture;  // none: plain colour
  glm::vec4 color{1};
  bool unlit = false;  // drawn in its own colour, no sun or sky (markers, glowing spots)
};
