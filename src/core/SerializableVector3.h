#pragma once
// SerializableVector3: three floats that can be written out and made back into a vector.
#include <glm/vec3.hpp>

struct SerializableVector3 {
  float x = 0, y = 0, z = 0;
  SerializableVector3() = default;
  explicit SerializableVector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
  glm::vec3 ToVector() const { return {x, y, z}; }
};
