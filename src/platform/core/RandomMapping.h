#pragma once
// Turning a generator's raw numbers into ranges, the same on every standard library. The standard
// generators (mt19937_64, minstd_rand) give the same raw sequence everywhere, but the standard
// distributions are each library's own: the same seed would play another game under libc++ than
// under libstdc++. The game maps with these instead.
#include <cstdint>

namespace RandomMapping {

// A whole number in [0, n), without bias: draws below 2^64 mod n are thrown back.
template <class G>
uint64_t Below(G& g, uint64_t n) {
  if (n <= 1) return 0;
  const uint64_t range = uint64_t(G::max() - G::min());
  if (range == UINT64_MAX) {
    const uint64_t threshold = (0 - n) % n;
    for (;;) {
      const uint64_t r = uint64_t(g() - G::min());
      if (r >= threshold) return r % n;
    }
  }
  // A narrower generator (32 or 31 bits): rejection on one draw where it reaches n, otherwise on
  // two draws joined.
  const uint64_t span = range + 1;
  if (span >= n) {
    const uint64_t limit = span - span % n;
    for (;;) {
      const uint64_t r = uint64_t(g() - G::min());
      if (r < limit) return r % n;
    }
  }
  const uint64_t joined = span * span;  // at most 2^64 for a 32-bit generator: taken as 2^64 - 1
  const uint64_t limit = (joined == 0 ? UINT64_MAX : joined) / n * n;
  for (;;) {
    const uint64_t r = uint64_t(g() - G::min()) * span + uint64_t(g() - G::min());
    if (r < limit) return r % n;
  }
}

// A whole number in [min, max].
template <class G>
int64_t Between(G& g, int64_t min, int64_t max) {
  if (max <= min) return min;
  return min + int64_t(Below(g, uint64_t(max - min) + 1));
}

// A number in [0, 1) with every value of a double's 53 bits equally likely.
template <class G>
double Unit(G& g) {
  const uint64_t range = uint64_t(G::max() - G::min());
  if (range == UINT64_MAX) return double(uint64_t(g() - G::min()) >> 11) * 0x1.0p-53;
  // 31-bit and 32-bit generators: two draws.
  const double span = double(range) + 1.0;
  const double a = double(g() - G::min()), b = double(g() - G::min());
  const double u = (a * span + b) / (span * span);
  return u < 1.0 ? u : 0x1.fffffffffffffp-1;
}

// A float in [min, max).
template <class G>
float Between(G& g, float min, float max) {
  const float f = min + float(Unit(g)) * (max - min);
  return f < max ? f : min;
}

}  // namespace RandomMapping
