// Runs the demo scene in a real window on a virtual display and looks at what it drew.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "PngReader.h"

namespace {
struct Outcome {
  int exitCode = -1;
  std::string output;
};

Outcome Execute(const std::string& command) {
  Outcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, p)) r.output += buffer;
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool HaveVirtualDisplay() { return std::filesystem::exists("/usr/bin/xvfb-run"); }

// The display libraries and the software GPU keep a few allocations for the life of the process;
// leak checking of the window front end is left to the headless tests of the same code.
#define PUMPED_CHILD_ENV "env ASAN_OPTIONS=detect_leaks=0 "

// Virtual displays started side by side can pick the same display number; a lock file takes them
// one at a time when the cases run in parallel.
std::string Demo(const std::string& args, const std::string& screen = "1280x720x24") {
  const std::string lock = std::filesystem::exists("/usr/bin/flock") ? "flock /tmp/pumped_xvfb.lock " : "";
  return PUMPED_CHILD_ENV + lock + "xvfb-run -a -s '-screen 0 " + screen + "' " PUMPED_WINDOW_DEMO " " + args;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  // Distinct colours, coarsely binned, in a rectangle given in fractions of the picture.
  size_t Colours(float x0, float y0, float x1, float y1) const {
    std::set<uint32_t> seen;
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
      for (int x = int(x0 * width); x < int(x1 * width); ++x) {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        seen.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
      }
    return seen.size();
  }
};

class WindowDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    shot = (std::filesystem::temp_directory_path() /
            ("pumped_shot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
               .string();
    std::filesystem::remove(shot);
  }
  void TearDown() override { std::filesystem::remove(shot); }
  Picture Load() {
    Picture p;
    EXPECT_TRUE(PngReader::ReadFile(shot, p.width, p.height, p.pixels)) << shot;
    return p;
  }
  std::string shot;
};

TEST_F(WindowDemoTest, ScreenshotShowsTheSceneAndTheJoystickWalksThePlayer) {
  const Outcome run = Execute(Demo("--screenshot " + shot + " --frames 40 --drive"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Picture p = Load();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  // A lit 3D scene under an interface: many colours everywhere, not one flat fill.
  EXPECT_GT(p.Colours(0, 0, 1, 1), 200u);
  EXPECT_GT(p.Colours(0.3f, 0.3f, 0.7f, 0.7f), 50u);
  // The scripted drag went through the window's events to the joystick and moved the player.
  float walked = 0;
  const size_t at = run.output.find("Player walked ");
  ASSERT_NE(at, std::string::npos) << run.output;
  walked = std::stof(run.output.substr(at + 14));
  EXPECT_GT(walked, 1.0f) << run.output;
}

TEST_F(WindowDemoTest, OtherWindowShapesAndResizesFillTheWholePicture) {
  struct Case {
    const char* args;
    int width, height;
  } cases[] = {
      {"--size 600x800", 600, 800},
      {"--resize-at 5 900x900", 900, 900},  // resized while running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Execute(Demo("--screenshot " + shot + " --frames 12 " + c.args, "1600x1200x24"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture p = Load();
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    // Every band is drawn: a stale viewport would leave a strip of one flat colour.
    for (float y : {0.0f, 0.45f, 0.9f}) EXPECT_GT(p.Colours(0, y, 1, y + 0.1f), 20u) << y;
    for (float x : {0.0f, 0.9f}) EXPECT_GT(p.Colours(x, 0, x + 0.1f, 1), 20u) << x;
  }
}

// F11 after a resize: full screen fills the display, and back in the window the picture and the
// interface take the window's size again, the one the player had dragged it to.
TEST_F(WindowDemoTest, FullScreenAfterAResizeAndBackKeepsPictureAndInterfaceTheWindowsSize) {
  struct Case {
    const char* args;
    int width, height;
  } cases[] = {
      {"--resize-at 5 900x700 --fullscreen-at 10", 1600, 1200},
      {"--resize-at 5 900x700 --fullscreen-at 10 --fullscreen-at 20", 900, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Execute(Demo("--screenshot " + shot + " --frames 30 " + c.args, "1600x1200x24"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture p = Load();
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    const std::string screen = "Screen " + std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_NE(run.output.find(screen), std::string::npos) << "the interface lays out for the window\n" << run.output;
  }
}

TEST_F(WindowDemoTest, LosingFocusStopsTheGameClock) {
  const Outcome run = Execute(Demo("--frames 40 --blur-at 10 --drive"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t at = run.output.find("Game time ");
  ASSERT_NE(at, std::string::npos) << run.output;
  // Ten frames of 1/60 s ran before the focus went; the thirty after it added nothing.
  EXPECT_NEAR(std::stod(run.output.substr(at + 10)), 10.0 / 60.0, 0.5 / 60.0) << run.output;
}

TEST_F(WindowDemoTest, WithoutADisplayItSaysSoOnceAndHandsBack) {
  const Outcome run = Execute("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " PUMPED_WINDOW_DEMO " --frames 5");
  EXPECT_EQ(run.exitCode, 3) << run.output;
  size_t lines = 0;
  for (char c : run.output) lines += c == '\n';
  EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
  EXPECT_EQ(lines, 1u) << run.output;
}
}  // namespace
