/*
 * Checks that Json writes members in the order they were added, not sorted by key.
 */
#include <gtest/gtest.h>

#include "platform/data/Json.h"

TEST(Json, MembersKeepTheirInsertionOrderThroughARoundTrip) {
  Json j;
  j["Zeta"]["b"] = "1";
  j["Zeta"]["a"] = "2";
  j["Alpha"]["x"] = "3";
  const std::string text = j.dump();
  EXPECT_EQ(text, R"({"Zeta":{"b":"1","a":"2"},"Alpha":{"x":"3"}})");
  EXPECT_EQ(Json::parse(text).dump(), text);
}
