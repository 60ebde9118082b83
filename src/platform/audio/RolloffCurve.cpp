/*
 * Sorts a curve's keys by time once, so that Evaluate can hold the end values outside their range
 * and blend neighbouring keys inside it.
 */
#include "platform/audio/RolloffCurve.h"

#include <algorithm>

RolloffCurve::RolloffCurve(std::vector<Key> keys) : m_Keys(std::move(keys)) {
  std::sort(m_Keys.begin(), m_Keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

RolloffCurve RolloffCurve::Default() { return RolloffCurve({{0, 1, 0, 0}, {1, 0, 0, 0}}); }

float RolloffCurve::Evaluate(float t) const {
  if (m_Keys.empty()) return 1;
  if (t <= m_Keys.front().time) return m_Keys.front().value;
  if (t >= m_Keys.back().time) return m_Keys.back().value;
  size_t i = 1;
  while (m_Keys[i].time < t) ++i;
  const Key& a = m_Keys[i - 1];
  const Key& b = m_Keys[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, hence the factor span. With the default keys, t = 0.25
  // gives 0.84375.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}
