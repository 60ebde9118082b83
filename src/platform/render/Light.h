#pragma once
// Light: the sun (shining along its object's forward axis, casting the shadow map's shadows) and the
// ambient light of a sky above and a floor below. The first live light lights the scene; without one
// a bright default sun is used.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.6f;
  glm::vec3 skyColor{0.6f, 0.63f, 0.72f};     // ambient from above
  glm::vec3 groundColor{0.4f, 0.37f, 0.42f};  // ambient bounced from below
  float shadowStrength = 0.35f;                 // darkness of the contact shadows
  float shadowLight = 0.3f;                     // the share of the sun a cast shadow lets through
};
