/*
 * Turns floats, booleans and whole numbers into text and back through TextFormat. Floats must
 * return bit for bit, and the parsers must throw FormatError for text that is not entirely a value
 * of their kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/data/TextFormat.h"

TEST(TextFormat, FloatsUseTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {-3.25f, "-3.25"}, {1e-7f, "1e-07"}, {123456.7f, "123456.7"}};
  for (auto& c : cases) EXPECT_EQ(TextFormat::Float(c.value), c.text);
}

TEST(TextFormat, EveryFloatRoundTrips) {
  // A spread of awkward values: denormals, large, negative zero, and a sweep of bit patterns.
  std::vector<float> values = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                               -0.0f, 16777217.0f, 0.3f, 2.5f};
  // These bit patterns run from 0.5 to just below 1.0. The step of 9973 gives 842 values with
  // varied low bits.
  for (uint32_t bits = 0x3f000000; bits < 0x3f800000; bits += 9973) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
  }
  for (float v : values) {
    const float back = TextFormat::ParseFloat(TextFormat::Float(v));
    // Compared as bytes because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << TextFormat::Float(v);
  }
  // NaN is not equal even to itself, so it needs isnan.
  EXPECT_TRUE(std::isnan(TextFormat::ParseFloat(TextFormat::Float(NAN))));
  EXPECT_EQ(TextFormat::ParseFloat(TextFormat::Float(INFINITY)), INFINITY);
}

TEST(TextFormat, BooleansAreWrittenCapitalisedAndReadInAnyCase) {
  EXPECT_EQ(TextFormat::Bool(true), "True");
  EXPECT_EQ(TextFormat::Bool(false), "False");
  for (const char* t : {"True", "true", "TRUE", "tRuE"}) EXPECT_TRUE(TextFormat::ParseBool(t)) << t;
  for (const char* t : {"False", "false", "FALSE"}) EXPECT_FALSE(TextFormat::ParseBool(t)) << t;
}

TEST(TextFormat, ParsersRejectWhatIsNotTheirKind) {
  for (const char* t : {"", "yes", "1", "True ", " true"})
    EXPECT_THROW(TextFormat::ParseBool(t), FormatError) << t;
  // "12a" and "1.5" begin with a valid number, so the whole text has to be consumed. 2147483648
  // and -2147483649 lie one step outside the 32-bit range and must not wrap.
  for (const char* t : {"", "12a", "1.5", " 3", "2147483648", "-2147483649", "+-1", "0x10"})
    EXPECT_THROW(TextFormat::ParseInt(t), FormatError) << t;
  for (const char* t : {"", "abc", "1,5", "1.5.2", "--1"})
    EXPECT_THROW(TextFormat::ParseFloat(t), FormatError) << t;
}

TEST(TextFormat, WholeNumbersAcceptTheirFullRange) {
  EXPECT_EQ(TextFormat::ParseInt("250"), 250);
  EXPECT_EQ(TextFormat::ParseInt("-3"), -3);
  EXPECT_EQ(TextFormat::ParseInt("+7"), 7);
  EXPECT_EQ(TextFormat::ParseInt("2147483647"), 2147483647);
  EXPECT_EQ(TextFormat::ParseInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(TextFormat::Int(-3), "-3");
}
