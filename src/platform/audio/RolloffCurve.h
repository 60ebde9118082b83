#pragma once
// RolloffCurve: a volume-over-distance curve of keys with tangents, evaluated as cubic Hermite
// segments. Time is distance divided by the source's maximum distance.
#include <vector>

class RolloffCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };
  RolloffCurve() = default;
  explicit RolloffCurve(std::vector<Key> keys);
  // Full volume at the source falling smoothly to silence at the maximum distance.
  static RolloffCurve Default();

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return m_Keys; }

 private:
  std::vector<Key> m_Keys;
};
