#pragma once
// Random: the game's one source of chance, seeded so that a headless run can be repeated.
#include <cstdint>
#include <random>
#include <utility>

#include "platform/core/RandomMapping.h"

class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // A whole number in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return int(RandomMapping::Between(Engine(), int64_t(min), int64_t(maxExclusive) - 1));
  }
  // A number in [min, max] (either order).
  static float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    return RandomMapping::Between(Engine(), min, max);
  }
  static float Value() { return Range(0.0f, 1.0f); }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine(20261223);
    return engine;
  }
};
