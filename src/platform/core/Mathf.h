#pragma once
// Mathf: the small float helpers game code leans on.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Mathf {

// Equal up to float rounding: a relative tolerance for large values, a tiny absolute one near zero.
inline bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}
inline float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Moves current towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace Mathf
