#pragma once
// Camera: a perspective view from its object, looking along the object's forward axis. The first
// live camera tagged "MainCamera" (or else the first live camera) is the one the screen shows.
#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"

class Engine;

class Camera : public Component {
 public:
  static Camera* Main(const Engine& engine);

  glm::mat4 View() const;
  glm::mat4 Projection(float aspect) const;
  // A world point in screen pixels of a viewport (x right, y down) and its distance along the view;
  // nothing when the point is behind the camera.
  std::optional<glm::vec3> WorldToScreen(glm::vec3 world, glm::vec2 viewport) const;
  // Pixels one world unit spans at a distance along the view, for world-anchored labels.
  float PixelsPerUnit(float depth, float viewportHeight) const;

  float fieldOfView = 40;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 200;
  glm::vec4 backgroundColor{0.62f, 0.84f, 0.95f, 1};
  float vignette = 0.16f;  // how much the corners of the picture darken, 0 to 1
};
