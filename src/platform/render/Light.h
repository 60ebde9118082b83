#pragma once
// Light: the sun (shining along its object's forward axis, casting the shadow map's shadows) and the
// ambient light of a sky above and a floor below. The first live light lights the scene; without one
// a bright default sun is used.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Light : public Component {
 public:
  // A warm afternoon sun under a cool sky: the shadows read blue-grey, never black.
  glm::vec3 color{1.0f, 0.93f, 0.8f};
  float intensity = 0.62f;
  glm::vec3 skyColor{0.58f, 0.64f, 0.76f};     // ambient from above
  glm::vec3 groundColor{0.44f, 0.39f, 0.4f};   // ambient bounced from the floor below
  float shadowStrength = 0.35f;                 // darkness of the contact shadows
  float shadowLight = 0.3f;                     // the share of the sun a cast shadow lets through
};
