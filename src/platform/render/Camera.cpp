/*
 * Picks the camera that draws the frame and turns its placement and lens fields into matrices,
 * which WorldToScreen reuses so that projected points agree with the drawn scene.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

Camera* Camera::Main(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Object().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::View() const {
  const Transform& t = GetTransform();
  const glm::vec3 eye = t.Position();
  // Left-handed: the camera looks along +z with +x to its right, the same axes the objects use.
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::Projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

std::optional<glm::vec3> Camera::WorldToScreen(glm::vec3 world, glm::vec2 viewport) const {
  const glm::vec4 view = View() * glm::vec4(world, 1);
  const float depth = view.z;  // the view looks down +z
  // In this projection clip.w equals the depth, so the cutoff keeps the division below away from
  // zero and drops points behind the eye, which would come out mirrored.
  if (depth <= nearClip * 0.5f) return std::nullopt;
  const glm::vec4 clip = Projection(viewport.x / viewport.y) * view;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, depth);
}

// Half the visible height at this depth maps to half the viewport: 40 degrees, depth 10 and 720
// pixels give 360 / 3.64, about 99.
float Camera::PixelsPerUnit(float depth, float viewportHeight) const {
  const float halfHeight = depth * std::tan(glm::radians(fieldOfView) * 0.5f);
  return halfHeight > 0 ? viewportHeight * 0.5f / halfHeight : 0;
}
