#pragma once
// UiSprite: a picture for an interface image — a shape of the sprite atlas and the tint it wears.
#include <glm/glm.hpp>
#include <string>

class Image;

struct UiSprite {
  std::string sprite = "circle";
  glm::vec4 color{1};

  void ApplyTo(Image& image) const;
};
