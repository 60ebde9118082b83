/*
 * Holds the fallback's number text to what std::to_chars gives, first on chosen samples and then
 * on a repeatable sweep of bit patterns. The Std helpers make the expected text, so these tests
 * need a standard library that has floating to_chars. Parsing has its own table, which the main
 * parser and the fallback must both satisfy.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/data/FloatChars.h"

namespace {

std::string StdShortest(double v) {
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
// Floats need their own overload: 0.1f is "0.1" as a float but "0.10000000149011612" once widened
// to double.
std::string StdShortest(float v) {
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
std::string StdFixed(double v) {
  // Fixed notation spells out every zero, so the smallest double, 4.9e-324, takes 326 characters.
  char b[400];
  return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed).ptr);
}

// The fallback (used where the standard library has no floating to_chars) writes what to_chars
// writes, so that a save record or an event reads the same on every build.
TEST(FloatChars, TheFallbackWritesWhatToCharsWrites) {
  // The shorter notation wins and a tie goes to plain digits: 100000 becomes "1e+05", but 1200000
  // stays, as "1.2e+06" is no shorter.
  const double samples[] = {0.0, -0.0, 1.0, 0.1, 100000, 1e21, 1.2e6, 1200000, 123456, 5e-4, 1e-5, 0.3,
                            2.5, -7.25, 1.0 / 3, 6.02214076e23, 4.9e-324, 1.7976931348623157e308, 180, 0.5};
  for (double v : samples) {
    EXPECT_EQ(FloatChars::Fallback::Shortest(v), StdShortest(v)) << v;
    if (std::isfinite(float(v))) {
      EXPECT_EQ(FloatChars::Fallback::Shortest(float(v)), StdShortest(float(v))) << v;
    }
    EXPECT_EQ(FloatChars::Fallback::ShortestFixed(v), StdFixed(v)) << v;
  }
  // A sweep of bit patterns over the whole range.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    double d;
    std::memcpy(&d, &x, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(FloatChars::Fallback::Shortest(d), StdShortest(d)) << i;
    // The top 24 bits fit a float exactly, giving steps of 1/1024 from 0 to just under 16384.
    const float f = float(int32_t(x >> 40)) / 1024.0f;
    ASSERT_EQ(FloatChars::Fallback::Shortest(f), StdShortest(f)) << i;
  }
}

TEST(FloatChars, ParseTakesTheWholeTextOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"1.5", true, 1.5},  {"-2", true, -2},    {"1e3", true, 1000}, {"+1", false, 0},
                        {" 1", false, 0},    {"1 ", false, 0},    {"0x10", false, 0},  {"", false, 0},
                        {"1.5x", false, 0},  {".5", true, 0.5},   {"-", false, 0}};
  for (const Case& c : cases) {
    double std = 0, fb = 0;
    EXPECT_EQ(FloatChars::Parse(c.text, std), c.ok) << c.text;
    EXPECT_EQ(FloatChars::Fallback::Parse(c.text, fb), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std, c.value) << c.text;
      EXPECT_EQ(fb, c.value) << c.text;
    }
  }
}

}  // namespace
