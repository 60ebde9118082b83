#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/RandomMapping.h"

namespace {

// The numbers a fixed seed gives, pinned: a seed must play the same game under every standard
// library (libstdc++ on the desktop, libc++ in the browser and on phones). A change here changes
// every seeded game.
TEST(RandomMapping, AFixedSeedGivesTheseNumbersEverywhere) {
  Random::Seed(1);
  std::vector<int> whole;
  for (int i = 0; i < 10; ++i) whole.push_back(Random::Range(0, 10));
  EXPECT_EQ(whole, (std::vector<int>{8, 2, 0, 6, 4, 9, 8, 5, 8, 4}));
  std::vector<float> unit;
  for (int i = 0; i < 4; ++i) unit.push_back(Random::Range(-2.0f, 2.0f));
  EXPECT_EQ(unit, (std::vector<float>{-1.64218724f, 0.22471571f, 1.15860796f, -1.11346531f}));
  std::minstd_rand narrow(12345);
  std::vector<uint64_t> fromNarrow;
  for (int i = 0; i < 4; ++i) fromNarrow.push_back(RandomMapping::Below(narrow, 1000));
  fromNarrow.push_back(RandomMapping::Below(narrow, uint64_t(1) << 40));
  EXPECT_EQ(fromNarrow, (std::vector<uint64_t>{494u, 226u, 988u, 882u, 182308372805u}));
}

TEST(RandomMapping, RangesHoldTheirEnds) {
  std::mt19937_64 g(7);
  for (int i = 0; i < 20000; ++i) {
    const int64_t w = RandomMapping::Between(g, int64_t(-3), int64_t(3));
    ASSERT_GE(w, -3);
    ASSERT_LE(w, 3);
    const float f = RandomMapping::Between(g, 1.0f, 1.5f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LT(f, 1.5f);
    const double u = RandomMapping::Unit(g);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(RandomMapping::Between(g, int64_t(5), int64_t(5)), 5);
  EXPECT_EQ(RandomMapping::Below(g, 1), 0u);
  // Every value of a small range comes up about as often as the others.
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[RandomMapping::Below(g, 6)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

}  // namespace
