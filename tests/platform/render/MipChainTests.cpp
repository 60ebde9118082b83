/*
 * Checks the sizes, the averaging and the rejected inputs of the mip chain made from an RGBA
 * picture.
 */
#include <gtest/gtest.h>

#include "platform/render/MipChain.h"

namespace {
std::vector<uint8_t> Grey(int w, int h, uint8_t v) { return std::vector<uint8_t>(size_t(w) * size_t(h) * 4, v); }

TEST(MipChainTest, LevelsHalveDownToOnePixelAsGlExpects) {
  struct Case {
    int w, h;
    // The picture itself is not in the chain. Halving rounds down but stops at 1, so 5 x 3 gives 2
    // x 1 and then 1 x 1.
    std::vector<std::pair<int, int>> sizes;
  } cases[] = {
      {64, 64, {{32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {8, 1, {{4, 1}, {2, 1}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<MipLevel> chain = MakeMipChain(c.w, c.h, Grey(c.w, c.h, 90));
    ASSERT_EQ(chain.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
      EXPECT_EQ(chain[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i + 1;
      ASSERT_EQ(chain[i].pixels.size(), size_t(chain[i].width * chain[i].height * 4));
      for (uint8_t v : chain[i].pixels) ASSERT_EQ(v, 90);  // a flat colour stays that colour
    }
  }
}

TEST(MipChainTest, EachTexelIsTheMeanOfTheTexelsItCovers) {
  // A 2 x 2 checker of black and white, one channel each, goes to a single grey texel.
  std::vector<uint8_t> px = {0, 255, 10, 255, 255, 0, 30, 255, 255, 0, 50, 255, 0, 255, 70, 255};
  const std::vector<MipLevel> chain = MakeMipChain(2, 2, px);
  ASSERT_EQ(chain.size(), 1u);
  // Red and green each sum to 510, and 510 / 4 = 127.5 must round up to 128. Blue is (10 + 30 + 50
  // + 70) / 4 = 40, and alpha stays 255.
  EXPECT_EQ(chain[0].pixels, (std::vector<uint8_t>{128, 128, 40, 255}));
}

TEST(MipChainTest, TooFewPixelsMakeNoChain) {
  // A 4 x 4 picture needs 64 bytes and gets 16.
  EXPECT_TRUE(MakeMipChain(4, 4, Grey(2, 2, 0)).empty());
  EXPECT_TRUE(MakeMipChain(0, 4, {}).empty());
}
}  // namespace
