#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/core/PortableMath.h"

namespace {

using namespace PortableMath;

// Values pinned to the bit: the desktop and the browser builds must give exactly these, whatever
// their C library. Each is also the double-precision result rounded to float. A change here
// changes every seeded game.
TEST(PortableMath, GivesThesePinnedBitsOnEveryBuild) {
  struct Row {
    const char* call;
    float got, pinned;
  };
  const Row rows[] = {
      {"Sin(0.5f)", Sin(0.5f), 0x1.eaee88p-2f},
      {"Sin(-2.75f)", Sin(-2.75f), -0x1.86d224p-2f},
      {"Sin(1000.25f)", Sin(1000.25f), 0x1.e17024p-1f},
      {"Cos(0.5f)", Cos(0.5f), 0x1.c1528p-1f},
      {"Cos(3.0f)", Cos(3.0f), -0x1.fae04cp-1f},
      {"Cos(-7.5f)", Cos(-7.5f), 0x1.62f45ep-2f},
      {"Atan2(1.0f, -2.0f)", Atan2(1.0f, -2.0f), 0x1.56c6e8p+1f},
      {"Atan2(-0.3f, 0.7f)", Atan2(-0.3f, 0.7f), -0x1.9e9bf6p-2f},
      {"Atan2(5.0f, 0.01f)", Atan2(5.0f, 0.01f), 0x1.919ca2p+0f},
      {"Asin(0.3f)", Asin(0.3f), 0x1.38015ap-2f},
      {"Acos(-0.7f)", Acos(-0.7f), 0x1.2c5014p+1f},
      {"Exp2(-3.3f)", Exp2(-3.3f), 0x1.9fdf8cp-4f},
      {"Exp2(3.7f)", Exp2(3.7f), 0x1.9fdf8cp+3f},
  };
  for (const Row& r : rows)
    EXPECT_EQ(std::bit_cast<uint32_t>(r.got), std::bit_cast<uint32_t>(r.pinned)) << r.call;
}

TEST(PortableMath, KeepsTheEdgesOfTheLibraryFunctions) {
  constexpr float pi = std::numbers::pi_v<float>;
  EXPECT_EQ(Sin(0.0f), 0.0f);
  EXPECT_EQ(Cos(0.0f), 1.0f);
  EXPECT_EQ(Atan2(0.0f, -1.0f), pi);
  EXPECT_EQ(Atan2(-0.0f, -1.0f), -pi);
  EXPECT_TRUE(std::signbit(Atan2(-0.0f, 1.0f)));
  EXPECT_EQ(Atan2(1.0f, 0.0f), pi / 2);
  EXPECT_EQ(Atan2(-1.0f, 0.0f), -pi / 2);
  EXPECT_EQ(Atan2(INFINITY, INFINITY), pi / 4);
  EXPECT_EQ(Atan2(1.0f, -INFINITY), pi);
  EXPECT_EQ(Asin(1.0f), pi / 2);
  EXPECT_EQ(Acos(1.0f), 0.0f);
  EXPECT_TRUE(std::isnan(Asin(1.5f)));
  EXPECT_TRUE(std::isnan(Sin(INFINITY)));
  EXPECT_EQ(Exp2(-10.0f), 0x1p-10f);
  EXPECT_EQ(Exp2(0.0f), 1.0f);
  EXPECT_EQ(Exp2(200.0f), INFINITY);
}

// Within a unit in the last place of the library's double functions over the ranges the game
// uses: the same curves, only the last bit chosen the same way everywhere.
TEST(PortableMath, StaysWithinALastBitOfTheLibrary) {
  auto ulps = [](float a, double exact) {
    return std::abs(int64_t(std::bit_cast<int32_t>(a)) - int64_t(std::bit_cast<int32_t>(float(exact))));
  };
  for (int i = -4000; i <= 4000; ++i) {
    const float x = i * 0.0025f * 7.0f;  // -70 to 70
    ASSERT_LE(ulps(Sin(x), std::sin(double(x))), 1) << x;
    ASSERT_LE(ulps(Cos(x), std::cos(double(x))), 1) << x;
    const float y = 3.0f - i * 0.001f;
    ASSERT_LE(ulps(Atan2(y, x), std::atan2(double(y), double(x))), 1) << y << " " << x;
    const float u = i / 4000.0f;
    ASSERT_LE(ulps(Asin(u), std::asin(double(u))), 1) << u;
    ASSERT_LE(ulps(Acos(u), std::acos(double(u))), 1) << u;
    const float e = i * 0.005f;
    ASSERT_LE(ulps(Exp2(e), std::exp2(double(e))), 1) << e;
  }
}

TEST(PortableMath, QuaternionHelpersMatchGlm) {
  const glm::vec3 up(0, 1, 0);
  const glm::quat a = AngleAxis(0.3f, up), b = AngleAxis(2.1f, up);
  EXPECT_NEAR(glm::angle(a), Angle(a), 1e-6f);
  EXPECT_NEAR(Angle(b * glm::inverse(a)), 1.8f, 1e-5f);
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const glm::quat mine = Slerp(a, b, t), theirs = glm::slerp(a, b, t);
    EXPECT_NEAR(glm::dot(mine, theirs), 1.0f, 1e-6f) << t;
  }
  const glm::mat4 r = Rotate(glm::mat4(1), 0.7f, glm::vec3(0, 0, 2)), g = glm::rotate(glm::mat4(1), 0.7f, glm::vec3(0, 0, 1));
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[c][k], g[c][k], 1e-6f) << c << k;
}

}  // namespace

// SinCos is Sin and Cos worked out together: the same bits in every quarter turn, far out and at
// the edges.
TEST(PortableMath, SinCosGivesTheBitsOfSinAndCos) {
  std::vector<float> xs = {0.0f, -0.0f, 1e-30f, 0.5f, 0.785398f, 1.5707964f, 3.1415927f, -2.0f, 4.712389f,
                           6.2831855f, 100.0f, -1234.5f, 6e5f, -3e7f, 1e30f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int i = -2000; i <= 2000; ++i) xs.push_back(static_cast<float>(i) * 0.00731f);
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  for (float x : xs) {
    float s = 0, c = 0;
    PortableMath::SinCos(x, s, c);
    EXPECT_EQ(bits(s), bits(PortableMath::Sin(x))) << x;
    EXPECT_EQ(bits(c), bits(PortableMath::Cos(x))) << x;
  }
}
