// The real binary refuses what it cannot do before anything runs: one line on standard error that
// names the fault, exit status 2, and no data folder touched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/PreferenceStore.h"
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

// A value nested `depth` deep, 2 * depth bytes: 50,000 makes the 100 KB a hostile file holds.
std::string Deep(int depth = 50000) { return std::string(depth, '[') + std::string(depth, ']'); }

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
  Write(dir / "nested65.json", NestedLevel(65));
  Write(dir / "empty.json", R"({"name": "empty", "objects": []})");
  Write(dir / "twice.json", R"({"name": "twice", "objects": [{"name": "A", "saveId": "spot"}, {"name": "B", "saveId": "spot"}]})");
  Write(dir / "free.json", R"({"name": "free", "objects": [{"name": "Spot", "prefab": "PurchaseSpot",
      "components": {"PurchareArea": {"m_PurchareCost": 0}}}]})");
  Write(dir / "restart.json", R"({"steps": [{"restart": "yes"}]})");
  Write(dir / "dump5.json", R"({"steps": [{"dump": 5}]})");
  Write(dir / "extra.json", R"({"steps": [{"wait": 1}], "level": "gym"})");
  Write(dir / "key-twice.json", R"({"steps": [{"wait": 1, "wait": 2}]})");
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
      {"sim --level " + dir / "deep.json", "nests deeper than 144 levels"},
      {"run " + dir / "long-wait.json" + " --level " + dir / "deep.json", "step 1"},
      {"play --level " + dir / "deep.json", "nests deeper than 144 levels"},
      {"sim --level " + dir / "far.json", "object \"far/Desk\": \"position\" must hold finite numbers"},
      {"sim --level " + dir / "flat.json", "object \"flat/Desk\": \"scale\" must not be 0"},
      {"sim --level " + dir / "nested65.json", "are nested more than 64 deep"},
      {"sim --level " + dir / "empty.json", "the \"objects\" list is empty"},
      {"sim --level " + dir / "twice.json", "object \"twice/B\": the save identifier \"spot\" is already that of \"twice/A\""},
      {"sim --level " + dir / "free.json", "field \"m_PurchareCost\" must be a price of at least 1 coin, and 0 is not one"},
      {"play --level " + dir / "free.json", "\"m_PurchareCost\" must be a price of at least 1 coin"},
      {"sim --set Treadmill1Spot.m_PurchareCost=0", "--set Treadmill1Spot.m_PurchareCost=0: m_PurchareCost is a price, at least 1 coin"},
      {"sim --set Treadmill1Spot.m_PurchareCost=-5", "m_PurchareCost is a price, at least 1 coin, and -5 is not one"},
      {"sim --set Treadmill1Spot.m_PurchareCost=*0", "m_PurchareCost is a price"},
      {"sim --level \"\"", "Option --level needs a file"},
      {"run " + dir / "restart.json", "step 1 (\"restart\"): \"restart\" is true"},
      {"run " + dir / "dump5.json", "step 1 (\"dump\"): \"dump\" needs a label"},
      {"run " + dir / "extra.json", "unknown key \"level\" beside \"steps\""},
      {"run " + dir / "key-twice.json", "the key \"wait\" appears twice"},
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

// Every JSON file that comes from outside, each holding a value nested 50,000 deep beside members
// that follow it. A command's input is refused in one line with status 2 before anything runs; a file
// the game finds in its data folder is refused in a line that names why, and the game starts. (The
// attribution file is read only once a backend's settings start the service: FacadeTests.)
TEST(Refusals, DeepNestingIsRefusedInOneLineAtEveryJsonEntryPoint) {
  TempDir dir;
  const std::string pumped = std::string(PUMPED_BINARY) + " ";
  Write(dir / "level.json", R"({"name": "deep", "objects": [{"name": "A"}], "notes": )" + Deep() + R"(, "version": 1})");
  Write(dir / "script.json", R"({"steps": [{"wait": 1}], "notes": )" + Deep() + R"(, "version": 1})");
  Write(dir / "network.json", R"({"networks": )" + Deep() + R"(, "seed": 1})");
  struct Command {
    std::string line;
    std::string says;
  } commands[] = {
      {pumped + "sim --level " + dir / "level.json", "pumped sim: the level is refused: " + dir / "level.json" + ": the document nests deeper than 144 levels"},
      {pumped + "run " + dir / "script.json", "pumped run: " + dir / "script.json" + ": the document nests deeper than 16 levels"},
      {"PUMPED_AD_NETWORK=" + dir / "network.json" + " " + pumped + "sim --minutes 1", "network.json: the document nests deeper than 8 levels"},
  };
  const std::string unused = dir / "unused";
  for (auto& c : commands) {
    const Outcome o = RunShell(c.line + " --data-dir " + unused);
    EXPECT_EQ(o.status, 2) << c.line << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.line << "\n" << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.line << ": one line\n" << o.err;
    EXPECT_FALSE(std::filesystem::exists(unused)) << c.line << ": nothing ran";
  }
  // The sweep's own files (a comparison's two outputs, a merge's summaries) come from other machines.
  Write(dir / "sweep-a.json", R"({"table": [], "series": )" + Deep() + R"(})");
  const Outcome compared = RunShell(pumped + "sweep --compare " + dir / "sweep-a.json" + " " + dir / "sweep-a.json");
  EXPECT_EQ(compared.status, 1) << compared.err;
  EXPECT_NE(compared.err.find("sweep-a.json is not a JSON document: the document nests deeper than 64 levels"),
            std::string::npos)
      << compared.err;

  const std::string wallet = R"({"SaveProgression":{"MoneyCount":"27"}})";
  const std::string deepRecord = R"({"TutorialManager":)" + Deep() + R"(,"Other":{}})";
  struct Found {
    std::string name;
    std::function<void(const std::string& data)> place;
    std::string says;  // the one line that names why
  } found[] = {
      {"a save record",
       [&](const std::string& data) {
         PreferenceStore store;
         ASSERT_TRUE(store.Open(data + "/preferences.db"));
         store.SetString("Wallet", wallet);
         store.SetString("Tutorial", deepRecord);
         ASSERT_TRUE(store.Save());
       },
       "The saved record \"Tutorial\" is not valid JSON: the document nests deeper than 8 levels"},
      {"the publisher settings file",
       [&](const std::string& data) {
         Write(data + "/publisher-settings.json", R"({"token": )" + Deep() + R"(, "gameId": "x"})");
         std::filesystem::permissions(data + "/publisher-settings.json", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
       },
       "publisher-settings.json is not a JSON object; it is not used."},
      {"the publisher's saved settings",
       [&](const std::string& data) { Write(data + "/OrvaleSettings.json", R"({"deviceId": )" + Deep() + R"(, "level": 1})"); },
       "The publisher settings file (the document nests deeper than 8 levels) was moved aside"},
  };
  int n = 0;
  for (auto& f : found) {
    const std::string data = dir / ("data" + std::to_string(++n));
    std::filesystem::create_directories(data);
    f.place(data);
    const Outcome o = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + pumped + "play --frames 30 --data-dir " + data);
    EXPECT_EQ(o.status, 0) << f.name << "\n" << o.err;
    EXPECT_NE(o.err.find("Headless run over after 30 frames"), std::string::npos) << f.name << ": the game started\n" << o.err;
    EXPECT_NE(o.err.find(f.says), std::string::npos) << f.name << "\n" << o.err;
    if (f.name == "a save record") {
      PreferenceStore store;
      ASSERT_TRUE(store.Open(data + "/preferences.db"));
      EXPECT_EQ(store.GetString("Wallet"), wallet) << "the rest of the store is read and kept";
      EXPECT_EQ(store.GetString("Tutorial"), deepRecord) << "the refused record is kept for a later look";
    }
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
