/*
 * Checks that JsonReader turns away text over its size, depth or value limits, and repeated keys
 * when asked, with an error that names the cause. Each parse gives a result that tests as true or
 * false, holding either the value or the error text. The last test keeps control bytes from the
 * input out of those errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/JsonReader.h"

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct ShapeCase {
  const char* what;
  std::string text;
  JsonLimits limits;
  const char* errorPart;  // nullptr: accepted
};

TEST(JsonReader, RefusesWhatIsOverItsLimitsBeforeParsing) {
  // The array counts as a value too: "[1,2,3,4]" makes exactly 5 and passes, "[1,2,3,4,5]" makes 6
  // and is refused. In the escaped quote row the four inner brackets are still string text, so the
  // depth is 1.
  const ShapeCase cases[] = {
      {"at the depth limit", Nested(64), {}, nullptr},
      {"one deeper", Nested(65), {}, "nests deeper than 64 levels"},
      {"a hostile depth", Nested(200000), {}, "nests deeper than 64 levels"},
      {"brackets in a string do not count", "[\"" + std::string(1000, '[') + "\"]", {}, nullptr},
      {"escaped quote keeps the string open", "[\"\\\"[[[[\"]", {.maxDepth = 2}, nullptr},
      {"too big", std::string(100, ' ') + "1", {.maxBytes = 50}, "bytes, more than 50"},
      {"too many values", "[1,2,3,4,5]", {.maxValues = 5}, "more than 5 values"},
      {"few enough values", "[1,2,3,4]", {.maxValues = 5}, nullptr},
  };
  for (const ShapeCase& c : cases) {
    const auto read = JsonReader::Parse(c.text, c.limits);
    if (!c.errorPart) {
      EXPECT_TRUE(read) << c.what << ": " << read.error;
    } else {
      EXPECT_FALSE(read) << c.what;
      EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << c.what << ": " << read.error;
    }
  }
}

TEST(JsonReader, DuplicateKeysAreRefusedOnlyWhenAsked) {
  const std::string text = R"({"a": {"x": 1, "y": 2}, "b": {"x": 3}, "a": 4})";
  // Without the option the later "a" replaces the earlier object, so the result is 4.
  EXPECT_EQ(JsonReader::Parse(text).value->at("a"), 4);
  const auto strict = JsonReader::Parse(text, {.refuseDuplicateKeys = true});
  ASSERT_FALSE(strict);
  EXPECT_NE(strict.error.find("\"a\" appears twice"), std::string::npos) << strict.error;
  // The same key in two different objects is not a duplicate.
  EXPECT_TRUE(JsonReader::Parse(R"({"a": {"x": 1}, "b": {"x": 2}})", {.refuseDuplicateKeys = true}));
  EXPECT_FALSE(JsonReader::Parse(R"([{"k": 1, "k": 2}])", {.refuseDuplicateKeys = true}));
}

TEST(JsonReader, ErrorsQuoteBadBytesEscaped) {
  const auto bad = JsonReader::Parse(std::string("{\"k\": \x01\x1b[31m}"));
  ASSERT_FALSE(bad);
  // The cast matters where char is signed: a byte such as 0xff would be negative there and wrongly
  // count as below 0x20.
  for (char c : bad.error) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << bad.error;
  EXPECT_EQ(JsonReader::Quote("a\"b\n\xff"), "\"a\\\"b\\x0a\\xff\"");
  // The limit counts characters of the input, not the quotes or the dots added after the cut.
  EXPECT_EQ(JsonReader::Quote("abcdef", 3), "\"abc...\"");
}

}  // namespace
