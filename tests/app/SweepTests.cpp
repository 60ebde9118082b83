// The balance sweep: a sweep gives every seed the summary it gets alone, whatever the number of
// sims at once; --set changes the configuration document or the level; a Slurm sweep merges into
// the same table as a local one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/TuningOverrides.h"
#include "platform/data/Json.h"
#include "publisher/RemoteGameConfig.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs a command line (built here from fixed words and scratch paths), returning its standard
// output and exit status.
std::pair<std::string, int> Shell(const std::string& command) {
  std::string out;
  // Error output is thrown away, so that what comes back can be parsed as JSON. A caller that
  // wants the reason for a failure has to get it another way.
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  // No exit status is negative, so -1 cannot be mistaken for an answer of the program.
  if (!p) return {"", -1};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // Waits for the command to end. The result is a wait status, not an exit code, so it must be
  // taken apart first; a command ended by a signal counts as -1.
  const int status = pclose(p);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

const std::string kPumped = PUMPED_BINARY;

// Runs 1.5 minutes for each seed, the same length as Sim below, since their figures are compared.
// On failure it returns null, which has no "perSeed", and so the caller's check fails instead of
// the parse.
Json Sweep(const std::string& options) {
  auto [out, status] = Shell(kPumped + " sweep --minutes 1.5 --json " + options);
  EXPECT_EQ(status, 0) << options;
  return status == 0 ? Json::parse(out) : Json();
}

Json Sim(uint64_t seed, const std::string& options = "") {
  auto [out, status] = Shell(kPumped + " sim --minutes 1.5 --json --seed " + std::to_string(seed) + " " + options);
  EXPECT_EQ(status, 0);
  Json summary = Json::parse(out);
  summary.erase("simSecondsPerWallSecond");
  return summary;
}

TEST(Sweep, EverySeedGetsTheSummaryItGetsAloneWhateverTheNumberOfSimsAtOnce) {
  // The range includes both ends: 3-5 means the seeds 3, 4 and 5, hence the three rows expected
  // below.
  const Json one = Sweep("--seeds 3-5 --jobs 1"), three = Sweep("--seeds 3-5 --jobs 3");
  ASSERT_TRUE(one.contains("perSeed") && three.contains("perSeed"));
  // Arrays are compared in order, so the rows must come out in the same sequence even when three
  // sims run at once and finish in a different one.
  EXPECT_EQ(one["perSeed"], three["perSeed"]);
  EXPECT_EQ(one["table"], three["table"]);
  EXPECT_EQ(one["series"], three["series"]);
  ASSERT_EQ(one["perSeed"].size(), 3u);
  // The sweep's figures are those of the seed's own sim.
  for (auto& row : one["perSeed"]) {
    // Runs the row's seed again as a single sim and compares figure by figure. Index 1 in the
    // minute series is the value at 1 min, which a run of 1.5 minutes reaches.
    const Json alone = Sim(row["seed"].get<uint64_t>());
    EXPECT_EQ(row["first purchase"], alone["firstUnlockSeconds"]) << row.dump();
    EXPECT_EQ(row["longest stretch with nothing affordable"], alone["longestWaitForSomethingAffordableSeconds"]);
    EXPECT_EQ(row["money at 1 min"], alone["byMinute"]["money"][1]);
    EXPECT_EQ(row["level at 1 min"], alone["byMinute"]["level"][1]);
    EXPECT_TRUE(row["last spot bought"].is_null()) << "a minute and a half buys far from every spot";
  }
  // p10 <= median <= p90, and the worst seed is one of the sweep's.
  for (auto& f : one["table"]) {
    // A figure without a value has a null median, and asking null for a double would throw.
    if (f["median"].is_null()) continue;
    EXPECT_LE(f["p10"].get<double>(), f["median"].get<double>()) << f.dump();
    EXPECT_LE(f["median"].get<double>(), f["p90"].get<double>()) << f.dump();
    EXPECT_GE(f["worstSeed"].get<int>(), 3);
  }
}

TEST(Sweep, MistakesAreNamedBeforeAnySimRuns) {
  struct Case {
    const char* options;
    int status;
  } cases[] = {
      {"--seeds 5-2", 2},
      {"--seeds x", 2},
      {"--set NoSuchValue=3", 2},
      {"--set Treadmill1Spot.m_PurchareCost=cheap", 2},
      {"--merge /nonexistent-folder", 1},
      {"--compare /nonexistent-a.json /nonexistent-b.json", 1},
      {"--seeds 1 --data-dir /tmp/pumped-sweep-gyms", 2},  // each sim plays in a scratch folder of its own
  };
  for (auto& c : cases) EXPECT_EQ(Shell(kPumped + " sweep --minutes 0.1 " + c.options).second, c.status) << c.options;
  // A level value the level does not have is refused by the sim with the name of the key.
  EXPECT_EQ(Shell(kPumped + " sim --minutes 0.1 --set NoSuchSpot.m_PurchareCost=3").second, 2);
}

// Without --jobs a sweep runs as many sims at once as there are processors it may run on: a
// process held to one processor (taskset, a container, a cluster's task) runs one at a time.
TEST(Sweep, RunsAsManySimsAtOnceAsItsAffinityMaskAllows) {
  if (Shell("taskset -c 0 true").second != 0) GTEST_SKIP() << "taskset cannot pin a process here";
  auto [out, status] = Shell("taskset -c 0 " + kPumped + " sweep --seeds 1-2 --minutes 0.1");
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("2 sims of 0.1 minutes"), std::string::npos) << out;
  EXPECT_NE(out.find(", 1 at a time"), std::string::npos) << out;
}

TEST(Sweep, MergingSummariesInAFolderGivesTheLocalTable) {
  TempDir dir;
  // The reference table, made with the same seeds and the same minutes as the files written below.
  // A difference in either would make the comparison meaningless.
  const Json local = Sweep("--seeds 7-8");
  // What the job array's tasks leave in the folder: the sweep's set-up and one summary per seed.
  {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the merge reads it.
    std::ofstream(dir.Path() + "/sweep.json") << Json({{"minutes", 1.5}, {"seeds", {7, 8}}, {"level", ""}, {"settings", Json::array()}}).dump();
    for (int seed : {7, 8}) {
      auto [out, status] = Shell(kPumped + " sim --minutes 1.5 --json --seed " + std::to_string(seed));
      ASSERT_EQ(status, 0);
      std::ofstream(dir.Path() + "/seed-" + std::to_string(seed) + ".json") << out;
    }
  }
  auto [out, status] = Shell(kPumped + " sweep --json --merge " + dir.Path());
  ASSERT_EQ(status, 0);
  const Json merged = Json::parse(out);
  EXPECT_EQ(merged["table"], local["table"]);
  EXPECT_EQ(merged["perSeed"], local["perSeed"]);
  // A summary missing from the folder is said, and the merge does not pass for complete.
  fs::remove(dir.Path() + "/seed-8.json");
  // The set-up still lists seeds 7 and 8 while just one summary is left, so the status must be 1.
  EXPECT_EQ(Shell(kPumped + " sweep --merge " + dir.Path()).second, 1);
}

// The percentile rule, pinned on hand-written summaries: linear between the two nearest ranks of
// the sorted values, a missing value the latest of all, so a percentile that reaches it is missing
// too; the worst seed is the highest where higher is worse and the lowest otherwise.
TEST(Sweep, PercentilesLieBetweenTheNearestRanksAndAMissingValueIsTheLatest) {
  TempDir dir;
  struct Seed {
    int seed;
    Json firstUnlock, longestWait;
    int money, bags;
  };
  const Seed seeds[] = {{1, 40, 50, 300, 2}, {2, 10, nullptr, 100, 0}, {3, 100, 70, 500, 4},
                        {4, 30, 80, 200, 1}, {5, 20, 60, 400, 3}};
  std::ofstream(dir.Path() + "/sweep.json")
      << Json({{"minutes", 1}, {"seeds", {1, 2, 3, 4, 5}}, {"level", ""}, {"settings", Json::array()}}).dump();
  for (const Seed& s : seeds)
    std::ofstream(dir.Path() + "/seed-" + std::to_string(s.seed) + ".json")
        << Json({{"firstUnlockSeconds", s.firstUnlock},
                 {"longestWaitForSomethingAffordableSeconds", s.longestWait},
                 {"byMinute", {{"money", {0, s.money}}, {"level", {1, 2}}}},
                 {"ads", {{"bagsTaken", s.bags}, {"interstitialsShown", 0}}}})
               .dump();
  auto [out, status] = Shell(kPumped + " sweep --json --merge " + dir.Path());
  ASSERT_EQ(status, 0);
  const Json merged = Json::parse(out);
  struct Row {
    const char* figure;
    Json p10, median, p90, worst, worstSeed;
  } rows[] = {
      // 10 20 30 40 100: ranks 0.4, 2 and 3.6 of 0..4
      {"first purchase", 14, 30, 76, 100, 3},
      // 50 60 70 80 and one missing: the p90 reaches between 80 and the missing one
      {"longest stretch with nothing affordable", 54, 70, nullptr, nullptr, 2},
      // fewer coins are worse
      {"money at 1 min", 140, 300, 460, 100, 2},
      {"level at 1 min", 2, 2, 2, 2, 1},
      {"bags taken", 0.4, 2, 3.6, 0, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.figure);
    const Json* found = nullptr;
    for (auto& f : merged["table"])
      if (f["figure"] == r.figure) found = &f;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((*found)["p10"], r.p10);
    EXPECT_EQ((*found)["median"], r.median);
    EXPECT_EQ((*found)["p90"], r.p90);
    EXPECT_EQ((*found)["worst"], r.worst);
    EXPECT_EQ((*found)["worstSeed"], r.worstSeed);
  }
  // The spread per minute follows the same rule.
  EXPECT_EQ(merged["series"]["money"]["p10"], Json({0, 140}));
  EXPECT_EQ(merged["series"]["money"]["p90"], Json({0, 460}));
}

TEST(Sweep, ASlurmJobArrayMergesIntoTheLocalTable) {
  TempDir dir;
  const std::string cluster = dir.Path() + "/cluster", out = dir.Path() + "/sweep";
  const std::string script = PUMPED_SLURM_SCRIPT;
  // The script's error output goes to a file because its text becomes the reason for the skip. A
  // machine on which Slurm cannot be started skips the test instead of failing it.
  const int started = std::system(("sh " + script + " start " + cluster + " 2>" + dir.Path() + "/why").c_str());
  if (!WIFEXITED(started) || WEXITSTATUS(started) != 0) {
    std::ifstream why(dir.Path() + "/why");
    std::string reason((std::istreambuf_iterator<char>(why)), {});
    GTEST_SKIP() << (reason.empty() ? "Slurm cannot start here" : reason);
  }
  // Stops the cluster when the test ends, also when a failing ASSERT leaves it early. It is
  // declared after the scratch folder and so destroyed before it, while the cluster's files are
  // still there.
  struct Stop {
    std::string command;
    ~Stop() { std::system(command.c_str()); }
  } stop{"sh " + script + " stop " + cluster};
  const std::string env = "SLURM_CONF=" + cluster + "/slurm.conf ";
  auto [submitted, status] = Shell(env + kPumped + " sweep --seeds 2-4 --minutes 1.5 --set CostumerShowerMaxTips=8 --slurm " + out + " --wait --json");
  ASSERT_EQ(status, 0) << "see " << out << "/logs";
  // Runs without the Slurm setting: the merge needs the folder of summaries, not the cluster.
  auto [merged, mergeStatus] = Shell(kPumped + " sweep --json --merge " + out);
  ASSERT_EQ(mergeStatus, 0);
  const Json local = Sweep("--seeds 2-4 --set CostumerShowerMaxTips=8");
  const Json remote = Json::parse(merged);
  EXPECT_EQ(remote["table"], local["table"]);
  EXPECT_EQ(remote["perSeed"], local["perSeed"]);
  EXPECT_EQ(Json::parse(submitted)["table"], local["table"]) << "--wait prints the merged table";
}

// A small level for the overrides to work on. The order of the objects matters, because the
// pointers in the test below name them by index, from 0 for the treadmill to 3 for the reception.
// The panel has two rows with the same member, so the member's name alone does not say which row
// is meant.
Json Level() {
  return Json::parse(R"({"name": "Gym", "objects": [
    {"name": "Treadmill1Spot", "prefab": "PurchaseSpot", "components": {"PurchareArea": {"m_PurchareCost": 10}}},
    {"name": "Bench1Spot", "prefab": "PurchaseSpot", "components": {"PurchareArea": {"m_PurchareCost": 25}}},
    {"name": "UpgradePanel", "prefab": "UpgradePanel", "components": {
      "Window/Holder/TrainerRow:WorkerUpgrade": {"m_ButtonCosts": [220, 320, 400]},
      "Window/Holder/PlumberRow:WorkerUpgrade": {"m_ButtonCosts": [180, 300, 400]}}},
    {"name": "Reception", "prefab": "ReceptionDesk", "components": {"ReceptionDesk": {"m_ClientSpawnTime": 3.5}},
     "children": [{"name": "Zone", "components": {"Collider": {"radius": 1}}}]}]})");
}

TEST(TuningOverrides, ChangeTheLevelAndTheConfigurationDocument) {
  // A plain value replaces the old one and a leading * multiplies it. The treadmill's 10 times
  // 1.26 is 12.6, which becomes 13 because the cost was a whole number. A list is multiplied entry
  // by entry: 220, 320 and 400 times 0.8 give 176, 256 and 320. An index counts from 0, so [1]
  // changes the plumber's 300. In a pointer, ~1 stands for a slash inside a key.
  struct Case {
    const char* set;
    const char* pointer;  // where in the level the value lands
    Json expected;
  } cases[] = {
      {"Treadmill1Spot.m_PurchareCost=8", "/objects/0/components/PurchareArea/m_PurchareCost", 8},
      {"Treadmill1Spot.m_PurchareCost=*1.26", "/objects/0/components/PurchareArea/m_PurchareCost", 13},  // stays whole
      {"TrainerRow.m_ButtonCosts=*0.8", "/objects/2/components/Window~1Holder~1TrainerRow:WorkerUpgrade/m_ButtonCosts",
       Json::parse("[176, 256, 320]")},
      {"PlumberRow.m_ButtonCosts[1]=250", "/objects/2/components/Window~1Holder~1PlumberRow:WorkerUpgrade/m_ButtonCosts",
       Json::parse("[180, 250, 400]")},
      {"Gym/Reception.m_ClientSpawnTime=*2", "/objects/3/components/ReceptionDesk/m_ClientSpawnTime", 7.0},
      {"Reception/Zone.radius=2", "/objects/3/children/0/components/Collider/radius", 2},
  };
  for (auto& c : cases) {
    TuningOverrides o;
    // Parse and ApplyToLevel return something that tests true when there is an error, so a false
    // result means success.
    ASSERT_FALSE(TuningOverrides::Parse({c.set}, o)) << c.set;
    // A fresh copy for each case, since applying an override changes the document in place.
    Json level = Level();
    EXPECT_FALSE(o.ApplyToLevel(level)) << c.set;
    EXPECT_EQ(level.at(Json::json_pointer(c.pointer)), c.expected) << c.set;
    EXPECT_EQ(level["objects"][1], Level()["objects"][1]) << c.set << ": nothing else changes";
  }
  TuningOverrides config;
  // A name without a dot means a member of the configuration document, so the level is left alone.
  // The factor works on the value already in the document: 1000 times 0.5 gives the 500 expected
  // below.
  ASSERT_FALSE(TuningOverrides::Parse({"VideoRewardMaxPrice=*0.5", "CostumerShowerMaxTips=8", "VideoRewardPriceMultiplaier=2.5"}, config));
  EXPECT_FALSE(config.TouchesLevel());
  RemoteGameConfig values;
  config.ApplyToConfig(values);
  EXPECT_EQ(values.VideoRewardMaxPrice, 500);
  EXPECT_EQ(values.CostumerShowerMaxTips, 8);
  EXPECT_FLOAT_EQ(values.VideoRewardPriceMultiplaier, 2.5f);
}

TEST(TuningOverrides, RefuseWhatTheyCannotPlace) {
  // Mistakes that show in the text itself, without a level to look at: no value, no name, an
  // unknown configuration member, a value that is not a finite number, or an index that is not a
  // number.
  const char* parseErrors[] = {"m_PurchareCost", "=3", "NoSuchMember=1", "Spot.m_Cost=abc", "Spot.m_Cost[x]=1", "Spot.m_Cost=inf"};
  for (const char* set : parseErrors) {
    TuningOverrides o;
    EXPECT_TRUE(TuningOverrides::Parse({set}, o)) << set;
  }
  // These parse well and fail when they meet the level. The plumber's list has three entries, so
  // index 5 is outside it; the treadmill's cost is a single number and takes no index; and a
  // factor needs an existing value to multiply.
  const char* levelErrors[] = {"NoSuchSpot.m_PurchareCost=1", "UpgradePanel.m_ButtonCosts=1",  // no entry of its own / several rows
                               "PlumberRow.m_ButtonCosts[5]=1", "Treadmill1Spot.m_PurchareCost[0]=1",
                               "Treadmill1Spot.m_NotSet=*2"};
  for (const char* set : levelErrors) {
    TuningOverrides o;
    ASSERT_FALSE(TuningOverrides::Parse({set}, o)) << set;
    Json level = Level();
    EXPECT_TRUE(o.ApplyToLevel(level)) << set;
  }
}

TEST(SimPlot, MarksEachPurchaseWithItsNameAndCostAndHasAxesAndALegend) {
  TempDir dir;
  const std::string plot = dir.Path() + "/sim.svg";
  // The seed and the length are fixed because the first text looked for below gives the very
  // second of a purchase. The text about nothing being affordable is cut off before its duration.
  ASSERT_EQ(Shell(kPumped + " sim --seed 4 --minutes 3 --json --plot " + plot).second, 0);
  std::ifstream in(plot);
  const std::string svg((std::istreambuf_iterator<char>(in)), {});
  for (const char* part : {"<title>Treadmill1Spot: 10 coins at 0:06</title>", "game time (minutes)", "coins", "level (objects unlocked)",
                           "spot bought", "staff hired or raised", "<title>Nothing affordable for "})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
}

}  // namespace
