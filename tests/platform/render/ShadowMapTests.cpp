#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ShadowMap.h"

namespace {
TEST(ShadowChoice, IsChosenByTheRendererUnlessTheSettingSays) {
  const struct {
    ShadowSetting setting;
    const char* renderer;
    int size, taps;
    bool moving;  // the moving casters drawn, and everything taking the shadows
    const char* reason;
  } cases[] = {
      {ShadowSetting::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 1024, 1, false, "software renderer"},
      {ShadowSetting::Auto, "Google SwiftShader", 1024, 1, false, "software renderer"},
      {ShadowSetting::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 2048, 4, true, "hardware GPU"},
      {ShadowSetting::High, "llvmpipe (LLVM 15.0.6, 256 bits)", 2048, 4, true, "setting"},
      {ShadowSetting::Low, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 1024, 1, false, "setting"},
      {ShadowSetting::Off, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0, 0, false, "setting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    const ShadowChoice choice = ChooseShadows(c.setting, c.renderer);
    EXPECT_EQ(choice.size, c.size);
    EXPECT_EQ(choice.taps, c.taps);
    EXPECT_EQ(choice.movingCasters, c.moving);
    EXPECT_EQ(choice.onEverything, c.moving);
    EXPECT_EQ(choice.vignette, std::string(c.renderer).find("pipe") == std::string::npos &&
                                   std::string(c.renderer).find("SwiftShader") == std::string::npos);
    EXPECT_NE(choice.reason.find(c.reason), std::string::npos) << choice.reason;
  }
}

TEST(ShadowChoice, TheEnvironmentSetsItAndAWrongValueIsNamed) {
  struct Restore {
    ~Restore() { unsetenv("PUMPED_SHADOWS"); }
  } restore;
  const struct {
    const char* value;
    bool ok;
    ShadowSetting setting;
  } cases[] = {{"", true, ShadowSetting::Auto},   {"auto", true, ShadowSetting::Auto},
               {"high", true, ShadowSetting::High}, {"low", true, ShadowSetting::Low},
               {"off", true, ShadowSetting::Off},   {"OFF", false, ShadowSetting::Auto},
               {"2048", false, ShadowSetting::Auto}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("PUMPED_SHADOWS", c.value, 1);
    ShadowSetting setting = ShadowSetting::High;
    std::string error;
    EXPECT_EQ(ShadowSettingFromEnvironment(setting, error), c.ok);
    EXPECT_EQ(setting, c.setting);
    if (!c.ok) {
      EXPECT_NE(error.find(c.value), std::string::npos) << error;
    }
  }
}

// The game's camera: high behind the player, looking down at the floor ahead of it.
glm::mat4 CameraViewProj(glm::vec3 player) {
  const glm::vec3 eye = player + glm::vec3(0, 13.0f, -10.5f), at = player + glm::vec3(0, 0.8f, 1.2f);
  return glm::perspectiveLH_NO(glm::radians(40.0f), 16.0f / 9.0f, 0.3f, 200.0f) * glm::lookAtLH(eye, at, {0, 1, 0});
}
const glm::vec3 kTowardsSun = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f));
constexpr int kMapSize = 1024;

// Whether a world point lands inside the map, in front of its far side.
bool InMap(const ShadowFit& fit, glm::vec3 world) {
  const glm::vec4 p = fit.TextureMatrix() * glm::vec4(world, 1);
  return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0 && p.z < 1;
}

TEST(ShadowFit, CoversWhatTheCameraSeesAndTheCastersTowardsTheSun) {
  for (const glm::vec3 player : {glm::vec3(0), glm::vec3(18, 0, -7), glm::vec3(-20, 0, 15)}) {
    SCOPED_TRACE(player.x);
    ShadowFit fit;
    ASSERT_TRUE(fit.Update(CameraViewProj(player), player + glm::vec3(0, 13.0f, -10.5f), kTowardsSun, kMapSize));
    const glm::mat4 inverse = glm::inverse(CameraViewProj(player));
    // The floor under every corner and the middle of the screen.
    for (const glm::vec2 ndc : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-0.9f, 0.5f), glm::vec2(0.9f, 0.5f),
                                glm::vec2(0, 0)}) {
      glm::vec4 a = inverse * glm::vec4(ndc, -1, 1), b = inverse * glm::vec4(ndc, 1, 1);
      const glm::vec3 from = glm::vec3(a) / a.w, ray = glm::vec3(b) / b.w - from;
      const glm::vec3 floor = from + ray * (-from.y / ray.y);
      EXPECT_TRUE(InMap(fit, floor)) << ndc.x << ", " << ndc.y;
      // A machine's top standing there, and the top of what would shadow that spot from the sun.
      EXPECT_TRUE(InMap(fit, floor + glm::vec3(0, 2.5f, 0)));
      EXPECT_TRUE(InMap(fit, floor + kTowardsSun * (2.5f / kTowardsSun.y)));
    }
    EXPECT_LT(fit.TexelSize(), 0.1f);  // sharp enough for a figure's legs
  }
}

TEST(ShadowFit, KeepsItsBoxOverAShortWalkAndMovesItOverALongOne) {
  ShadowFit fit;
  glm::vec3 player(0);
  auto step = [&](glm::vec3 by) {
    player += by;
    return fit.Update(CameraViewProj(player), player + glm::vec3(0, 13.0f, -10.5f), kTowardsSun, kMapSize);
  };
  ASSERT_TRUE(step({0, 0, 0}));
  const glm::vec4 first = fit.Box();
  int moves = 0;
  for (int i = 0; i < 10; ++i) moves += step({0.1f, 0, 0.05f}) ? 1 : 0;  // a second's stroll
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(fit.Box(), first);
  for (int i = 0; i < 400; ++i) moves += step({0.1f, 0, 0}) ? 1 : 0;  // across the gym, 40 units
  EXPECT_GT(moves, 0);
  EXPECT_LT(moves, 40);  // now and then, not every frame
  // The box moves in whole texels, so that a still shadow's edge stays where it was.
  const float texel = fit.TexelSize();
  const float shift = (fit.Box().x - first.x) / texel;
  EXPECT_NEAR(shift, std::round(shift), 1e-2f);
}

TEST(ShadowFit, ANewSunRefitsAtOnce) {
  ShadowFit fit;
  const glm::mat4 camera = CameraViewProj(glm::vec3(0));
  ASSERT_TRUE(fit.Update(camera, {0, 13, -10.5f}, kTowardsSun, kMapSize));
  EXPECT_FALSE(fit.Update(camera, {0, 13, -10.5f}, kTowardsSun, kMapSize));
  EXPECT_TRUE(fit.Update(camera, {0, 13, -10.5f}, glm::vec3(0.3f, 0.9f, 0.2f), kMapSize));
}

TEST(ShadowCasters, AStillCasterJoinsTheKeptMapAndLeavesItWhenItMovesOrGoes) {
  ShadowCasters casters;
  const int machine = 0, customer = 0;  // their addresses are the keys
  const int mesh = 0;
  glm::mat4 at(1), walking(1);
  auto frame = [&](bool withMachine, bool& machineStill, bool& customerStill) {
    casters.BeginFrame();
    if (withMachine) machineStill = casters.Still(&machine, &mesh, at);
    walking = glm::translate(walking, glm::vec3(0.05f, 0, 0));
    customerStill = casters.Still(&customer, &mesh, walking);
    return casters.EndFrame();
  };
  bool machineStill = true, customerStill = true;
  // New casters count as moving until they have stood for a while; then the kept map is redrawn once.
  int redraws = 0;
  for (int i = 0; i < ShadowCasters::kStillFrames; ++i) redraws += frame(true, machineStill, customerStill) ? 1 : 0;
  EXPECT_FALSE(machineStill);
  EXPECT_EQ(redraws, 1);  // the first frame: nothing was kept before
  EXPECT_TRUE(frame(true, machineStill, customerStill));
  EXPECT_TRUE(machineStill);
  EXPECT_FALSE(customerStill);
  EXPECT_EQ(casters.StillCount(), 1u);
  // Standing on: nothing to redraw, however long the customer walks.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(frame(true, machineStill, customerStill));
  // The machine moves (a purchase spot placed it anew): out of the kept map at once.
  at = glm::translate(at, glm::vec3(0, 0, 1));
  EXPECT_TRUE(frame(true, machineStill, customerStill));
  EXPECT_FALSE(machineStill);
  for (int i = 0; i < ShadowCasters::kStillFrames; ++i) frame(true, machineStill, customerStill);
  ASSERT_TRUE(machineStill);
  // The machine goes away: the kept map must lose it.
  EXPECT_TRUE(frame(false, machineStill, customerStill));
  EXPECT_EQ(casters.StillCount(), 0u);
  EXPECT_FALSE(frame(false, machineStill, customerStill));
}

TEST(ShadowCasters, ACasterThatChangesItsMeshIsMoving) {
  ShadowCasters casters;
  const int figure = 0, nearForm = 0, farForm = 0;
  for (int i = 0; i <= ShadowCasters::kStillFrames; ++i) {
    casters.BeginFrame();
    casters.Still(&figure, &nearForm, glm::mat4(1));
    casters.EndFrame();
  }
  casters.BeginFrame();
  EXPECT_FALSE(casters.Still(&figure, &farForm, glm::mat4(1)));  // the camera came close: its other form
  EXPECT_TRUE(casters.EndFrame());
}
}  // namespace
