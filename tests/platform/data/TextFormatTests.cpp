/*
 * Pins the text form of floats, whole numbers and booleans, and checks that reading it back gives
 * the same value. Writing has one form for each value, while reading takes more, such as
 * exponents, a leading plus or any letter case. Text that is not wholly of the expected kind must
 * throw FormatError rather than give a partial or default value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/data/TextFormat.h"

TEST(TextFormat, FloatsUseTheShortestTextThatReadsBack) {
  // Small fractions may still use an exponent: 1e-7f is shorter as "1e-07" than as "0.0000001".
  // Negative zero keeps its sign.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {-3.25f, "-3.25"}, {1e-7f, "1e-07"}, {123456.7f, "123456.7"},
               // Whole numbers in plain digits: a price label must not read "1e+05".
               {100000.0f, "100000"}, {200000.0f, "200000"}, {-3000000.0f, "-3000000"}, {16777216.0f, "16777216"},
               {0.0f, "0"}, {-0.0f, "-0"}};
  for (auto& c : cases) EXPECT_EQ(TextFormat::Float(c.value), c.text);
  EXPECT_EQ(TextFormat::Double(1e6), "1000000");
  EXPECT_EQ(TextFormat::Double(2.5e-3), "0.0025");
}

TEST(TextFormat, WholeNumbersReadBackTheSameWhicheverWayTheyWereStored) {
  // Records written before whole numbers were spelt out hold "1e+05"; both forms read the same.
  EXPECT_EQ(TextFormat::ParseFloat("1e+05"), 100000.0f);
  EXPECT_EQ(TextFormat::ParseFloat(TextFormat::Float(100000.0f)), 100000.0f);
  // The largest float needs 39 digits written out, and 3e9f is past the int range, so neither a
  // short buffer nor a detour through int would pass.
  for (float v : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 16777216.0f, 3e9f}) {
    const std::string text = TextFormat::Float(v);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    EXPECT_EQ(TextFormat::ParseFloat(text), v) << text;
  }
  const double biggest = std::numeric_limits<double>::max();
  EXPECT_EQ(TextFormat::ParseDouble(TextFormat::Double(biggest)), biggest);
}

TEST(TextFormat, EveryFloatRoundTrips) {
  // A spread of awkward values: denormals, large, negative zero, and a sweep of bit patterns.
  std::vector<float> values = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                               -0.0f, 16777217.0f, 0.3f, 2.5f};
  // These patterns run from 0.5 to just under 1, and the step of 9973 varies the low bits, where a
  // digit too few would show.
  for (uint32_t bits = 0x3f000000; bits < 0x3f800000; bits += 9973) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
  }
  for (float v : values) {
    const float back = TextFormat::ParseFloat(TextFormat::Float(v));
    // Comparing bytes tells -0.0f from 0.0f, which == treats as equal.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << TextFormat::Float(v);
  }
  // NaN never equals itself, so it is checked by kind and not by value.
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
  // 2147483648 and -2147483649 lie one step outside the int range. "+-1" guards the accepted
  // leading plus: skipping it must not let a second sign through.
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
  // The lowest int has no positive counterpart, so reading the digits into an int and then
  // negating would overflow.
  EXPECT_EQ(TextFormat::ParseInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(TextFormat::Int(-3), "-3");
}
