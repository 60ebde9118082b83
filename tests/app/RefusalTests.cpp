// The real binary refuses what it cannot do before anything runs: one line on standard error that
// names the fault, exit status 2, and no data folder touched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// `args` may start with assignments of the environment (or `env ...`), as a shell line does.
Outcome RunShell(const std::string& line) {
  const std::string command = line + " 2>&1 >/dev/null";
  Outcome o;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return o;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) o.err.append(buffer, n);
  const int status = pclose(p);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

Outcome RunPumped(const std::string& args) { return RunShell(std::string(PUMPED_BINARY) + " " + args); }

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A level of plain objects nested `depth` deep.
std::string NestedLevel(int depth) {
  std::string text = R"({"name": "deep", "objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST(Refusals, EachIsOneLineNamingTheFaultWithStatusTwoBeforeAnythingRuns) {
  TempDir dir;
  const std::string folder = dir / "a-folder";
  std::filesystem::create_directories(folder);
  Write(dir / "long-wait.json", R"({"steps": [{"wait": 4e7}]})");
  Write(dir / "long-stick.json", R"({"steps": [{"stick": [1, 0], "seconds": 1e12}]})");
  Write(dir / "long-timeout.json", R"({"steps": [{"walkTo": "Reception", "timeout": 5e7}]})");
  Write(dir / "huge-number.json", R"({"steps": [{"wait": 1e400}]})");
  Write(dir / "bad-key.json", R"({"steps": [{"key": "F1"}]})");
  Write(dir / "short.json", R"({"steps": [{"wait": 1}]})");
  Write(dir / "deep.json", NestedLevel(20000));
  Write(dir / "far.json", R"({"name": "far", "objects": [{"name": "Desk", "position": [1e39, 0, 0]}]})");
  Write(dir / "flat.json", R"({"name": "flat", "objects": [{"name": "Desk", "scale": [1, 0, 1]}]})");
  const std::string data = dir / "data";  // must never come into being
  const std::string common = " --data-dir " + data;
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"frobnicate", "Unknown command \"frobnicate\""},
      {"sim bogus", "Unexpected argument \"bogus\" for sim"},
      {"play stray", "Unexpected argument \"stray\" for play"},
      {"save dump extra", "Unexpected argument \"extra\" for save"},
      {"sim --minutes inf", "--minutes needs a positive number of minutes"},
      {"sim --minutes nan", "--minutes needs"},
      {"sim --minutes 1e9", "at most 10080"},
      {"sim --seed twelve", "--seed needs a whole number"},
      {"run " + folder, "it is a folder, not a file"},
      {"run " + dir / "long-wait.json", "step 1 (\"wait\"): \"wait\" needs a number of seconds from 0 to 604800"},
      {"run " + dir / "long-stick.json", "step 1 (\"stick\"): \"stick\" needs \"seconds\""},
      {"run " + dir / "long-timeout.json", "\"timeout\" must be a number of seconds from 0 to 604800"},
      {"run " + dir / "huge-number.json", "number overflow parsing '1e400'"},
      {"run " + dir / "bad-key.json", "step 1 (\"key\"): \"key\" is one of W, A, S, D"},
      {"run " + dir / "short.json" + " --publisher-backend http://127.0.0.1:9", "--publisher-backend is not one that run takes"},
      {"sim --level " + dir / "deep.json", "are nested more than 64 deep"},
      {"run " + dir / "long-wait.json" + " --level " + dir / "deep.json", "step 1"},
      {"play --level " + dir / "deep.json", "are nested more than 64 deep"},
      {"sim --level " + dir / "far.json", "object \"far/Desk\": \"position\" must hold finite numbers"},
      {"sim --level " + dir / "flat.json", "object \"flat/Desk\": \"scale\" must not be 0"},
      {"sim --level " + folder, "it is a folder, not a file"},
      {"play --level " + folder, "it is a folder, not a file"},
      {"wavinfo " + folder, "is a folder, not a wave file"},
  };
  for (auto& c : cases) {
    const Outcome o = RunPumped(c.args + common);
    EXPECT_EQ(o.status, 2) << c.args << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << "\n" << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": one line\n" << o.err;
    EXPECT_EQ(o.err.find("Usage"), std::string::npos) << c.args;
    EXPECT_FALSE(std::filesystem::exists(data)) << c.args << ": nothing ran";
  }
}

// The simulated ad network's settings from the environment: a sim, a run or a sweep asked for a
// network it cannot have stops there; the game plays on the settings that are good and says once
// what it left out.
TEST(Refusals, AnAdNetworkThatCannotBeHadStopsASimOrARunButNotTheGame) {
  TempDir dir;
  Write(dir / "wait.json", R"({"steps": [{"wait": 1}]})");
  Write(dir / "network.json", R"({"behaviour": "sometimes"})");
  const std::string data = dir / "data";
  const std::string common = " --data-dir " + data;
  const std::string misspelt = "PUMPED_AD_BEHAVIOUR='no fil' ";
  const std::string pumped = std::string(PUMPED_BINARY) + " ";
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {misspelt + pumped + "sim --minutes 1", "pumped sim: PUMPED_AD_BEHAVIOUR \"no fil\" is not one of normal, no fill"},
      {misspelt + pumped + "run " + dir / "wait.json", "pumped run: PUMPED_AD_BEHAVIOUR \"no fil\" is not one of"},
      {misspelt + pumped + "sweep --seeds 1-2 --minutes 1", "pumped sweep: PUMPED_AD_BEHAVIOUR \"no fil\""},
      {"PUMPED_AD_NETWORK=" + dir / "network.json" + " " + pumped + "sim --minutes 1", "behaviour is not one of normal"},
  };
  for (auto& c : cases) {
    const Outcome o = RunShell(c.args + common);
    EXPECT_EQ(o.status, 2) << c.args << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << "\n" << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": one line\n" << o.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << c.args << ": nothing ran";
  }
  // The game: without a display it falls back to headless, a second session on the same settings.
  const Outcome game = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + misspelt + pumped + "play --frames 30" + common);
  EXPECT_EQ(game.status, 0) << game.err;
  size_t said = 0;
  for (size_t at = game.err.find("\"no fil\""); at != std::string::npos; at = game.err.find("\"no fil\"", at + 1)) ++said;
  EXPECT_EQ(said, 1u) << game.err;
}

}  // namespace
