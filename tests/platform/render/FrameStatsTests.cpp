#include <gtest/gtest.h>

#include "platform/render/FrameStats.h"
#include "platform/render/AntiAliasing.h"

namespace {
TEST(FrameStatsTest, PercentilesUseNearestRank) {
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
  struct Case {
    std::vector<double> samples;
    double p, expected;
  } cases[] = {
      {hundred, 50, 50}, {hundred, 95, 95}, {hundred, 99, 99}, {hundred, 100, 100}, {hundred, 0, 1},
      {{4.0}, 99, 4},    {{}, 50, 0},       {{1, 2, 3}, 50, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameStats::Percentile(c.samples, c.p), c.expected);
}

TEST(FrameStatsTest, TotalsAddUpdateAndDrawFrameByFrame) {
  FrameStats stats;
  stats.Add(1, 3, 2);
  stats.Add(2, 1, 0);
  stats.Add(3, 2, 1);
  EXPECT_EQ(stats.Update().median, 2);
  EXPECT_EQ(stats.Draw().max, 3);
  EXPECT_EQ(stats.Total().max, 5);
  EXPECT_EQ(stats.Own().max, 4);  // the third frame: 3 + 2 - 1
  EXPECT_EQ(stats.Driver().median, 1);
  const std::string report = stats.Report("llvmpipe");
  EXPECT_NE(report.find("update"), std::string::npos);
  EXPECT_NE(report.find("draw submission"), std::string::npos);
  EXPECT_NE(report.find("llvmpipe"), std::string::npos);
}
// The whole frame is more than its CPU split: the swap and the GPU's finish are in its wall time,
// and the report says so beside the draw calls.
TEST(FrameStatsTest, TheWholeFrameAndItsDrawCallsAreReported) {
  FrameStats stats;
  stats.Add(1, 2, 1);
  stats.AddFrame(9, 70, 40);
  stats.Add(1, 2, 1);
  stats.AddFrame(13, 74, 60);
  EXPECT_EQ(stats.Wall().max, 13);
  EXPECT_EQ(stats.Wall().median, 9);
  EXPECT_EQ(stats.DrawCalls().max, 74);
  EXPECT_EQ(stats.ProcessCpu().max, 60);
  const std::string report = stats.Report("llvmpipe");
  EXPECT_NE(report.find("whole frame, wall median   9.000"), std::string::npos) << report;
  EXPECT_NE(report.find("whole frame, CPU  median  40.000"), std::string::npos) << report;
  EXPECT_NE(report.find("draw calls        median      70"), std::string::npos) << report;
}

// Where the process's CPU time cannot be read the row is left out rather than shown as zero.
TEST(FrameStatsTest, AnUnknownProcessCpuTimeIsLeftOut) {
  FrameStats stats;
  stats.Add(1, 2, 1);
  stats.AddFrame(9, 70, -1);
  EXPECT_EQ(stats.Report("llvmpipe").find("whole frame, CPU"), std::string::npos);
}
// Anti-aliasing is chosen by the GL renderer: multisampling on a hardware GPU, off where the
// renderer shades on the CPU, whatever the renderer when the setting says so; the bench names it.
TEST(AntiAliasing, IsChosenByTheRendererUnlessTheSettingSays) {
  const struct {
    AntiAliasing setting;
    const char* renderer;
    int samples;
    const char* reason;
  } cases[] = {
      {AntiAliasing::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 0, "software renderer"},
      {AntiAliasing::Auto, "softpipe", 0, "software renderer"},
      {AntiAliasing::Auto, "Google SwiftShader", 0, "software renderer"},
      {AntiAliasing::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4, "hardware GPU"},
      {AntiAliasing::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4, "hardware GPU"},
      {AntiAliasing::On, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, "setting"},
      {AntiAliasing::Off, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0, "setting"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    const AntiAliasingChoice choice = ChooseAntiAliasing(c.setting, c.renderer, 4);
    EXPECT_EQ(choice.samples, c.samples);
    EXPECT_NE(choice.reason.find(c.reason), std::string::npos) << choice.reason;
  }
}

TEST(AntiAliasing, TheEnvironmentSetsItAndAWrongValueIsNamed) {
  struct Restore {
    ~Restore() { unsetenv("PUMPED_ANTIALIASING"); }
  } restore;
  const struct {
    const char* value;
    bool ok;
    AntiAliasing setting;
  } cases[] = {{"on", true, AntiAliasing::On}, {"off", true, AntiAliasing::Off}, {"auto", true, AntiAliasing::Auto},
               {"", true, AntiAliasing::Auto}, {"fxaa", false, AntiAliasing::Auto}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("PUMPED_ANTIALIASING", c.value, 1);
    AntiAliasing setting = AntiAliasing::On;
    std::string error;
    EXPECT_EQ(AntiAliasingFromEnvironment(setting, error), c.ok);
    EXPECT_EQ(setting, c.setting);
    if (!c.ok) {
      EXPECT_NE(error.find("fxaa"), std::string::npos) << error;
    }
  }
}

// The window opens with the player's setting; the environment, when it names one, holds it instead.
TEST(AntiAliasing, TheWindowTakesThePlayersSettingUnlessTheEnvironmentHoldsOne) {
  struct Restore {
    ~Restore() { unsetenv("PUMPED_ANTIALIASING"); }
  } restore;
  const struct {
    const char* environment;  // null: not set
    AntiAliasing player, opened;
    bool warned;
  } cases[] = {{nullptr, AntiAliasing::Off, AntiAliasing::Off, false},
               {"", AntiAliasing::On, AntiAliasing::On, false},
               {"on", AntiAliasing::Off, AntiAliasing::On, false},
               {"auto", AntiAliasing::Off, AntiAliasing::Auto, false},
               {"fxaa", AntiAliasing::Off, AntiAliasing::Off, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment ? c.environment : "(not set)");
    if (c.environment)
      setenv("PUMPED_ANTIALIASING", c.environment, 1);
    else
      unsetenv("PUMPED_ANTIALIASING");
    std::string warning;
    EXPECT_EQ(AntiAliasingToOpenWith(c.player, warning), c.opened);
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
  }
}

TEST(FrameStatsTest, TheReportNamesTheAntiAliasingInUse) {
  FrameStats stats;
  stats.Add(1, 1, 0.5);
  EXPECT_NE(stats.Report("llvmpipe", "off (software renderer)")
                .find("(GPU: llvmpipe; anti-aliasing: off (software renderer))"),
            std::string::npos);
}

}  // namespace
