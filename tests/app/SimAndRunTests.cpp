#include <gtest/gtest.h>

#include <sstream>

#include "app/Commands.h"
#include "app/ScriptRunner.h"
#include "platform/data/Json.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

Json SimSummary(uint64_t seed, double minutes) {
  CommandLine cl;
  cl.command = "sim";
  cl.json = true;
  cl.seed = seed;
  cl.minutes = minutes;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Sim(cl), 0);
  Json summary = Json::parse(testing::internal::GetCapturedStdout());
  summary.erase("simSecondsPerWallSecond");  // wall clock: differs from run to run
  return summary;
}

TEST(Sim, TheAutopilotRunsTheGymAndTheSameSeedGivesTheSameSummary) {
  LogCapture quiet;
  const Json first = SimSummary(11, 2);
  const Json second = SimSummary(11, 2);
  EXPECT_EQ(first, second);
  EXPECT_GT(first["customersServed"].get<int>(), 0) << first.dump();
  EXPECT_GT(first["trainingsCompleted"].get<int>(), 0) << first.dump();
  EXPECT_GT(first["coinsCollected"].get<int>(), 0) << first.dump();
  for (const char* key : {"seed", "minutes", "level", "money", "showersTaken", "repairs"})
    EXPECT_TRUE(first.contains(key)) << key;
}

TEST(RunScript, BadStepsAreRefusedNamingTheStep) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {R"({"steps": [{"wait": 1}, {"wiat": 2}]})", "step 2 (\"wiat\")"},
      {R"({"steps": [{"stick": [2, 0], "seconds": 1}]})", "step 1 (\"stick\"): the stick's axes"},
      {R"({"steps": [{"stick": [1, 0]}]})", "needs \"seconds\""},
      {R"({"steps": [{"walkTo": ""}]})", "needs an object name"},
      {R"({"steps": [{"wait": 1, "colour": "red"}]})", "unknown key \"colour\""},
      {R"({"steps": [{"wait": 1, "dump": true}]})", "names one action"},
      {R"({"nothing": []})", "needs a \"steps\" list"},
  };
  for (auto& c : cases) {
    std::vector<ScriptRunner::Step> steps;
    const std::string error = ScriptRunner::Parse(Json::parse(c.script), steps);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " -> " << error;
  }
}

TEST(RunScript, WalksServesDumpsAndKeepsProgressOverARestart) {
  LogCapture quiet;
  TempDir dir;
  std::vector<ScriptRunner::Step> steps;
  ASSERT_EQ(ScriptRunner::Parse(Json::parse(R"({"steps": [
      {"wait": 8}, {"walkTo": "Reception/Zone"}, {"wait": 25}, {"walkTo": "Reception/Pile/Stack0"},
      {"walkTo": "Reception/Pile/Stack1"}, {"wait": 2}, {"dump": "served"},
      "restart", {"dump": "restarted"}]})"),
                                steps),
            "");
  std::ostringstream out;
  ScriptRunner runner(dir.Path(), "", out);
  EXPECT_EQ(runner.Run(steps), 0);
  std::istringstream lines(out.str());
  std::string served, restarted;
  std::getline(lines, served);
  std::getline(lines, restarted);
  const Json a = Json::parse(served), b = Json::parse(restarted);
  EXPECT_EQ(a["label"], "served");
  EXPECT_NEAR(a["player"]["run"].get<float>(), 0, 0.1f) << "the walk ends standing still";
  for (const char* key : {"gameTime", "wallet", "level", "controlsLocked", "log"}) EXPECT_TRUE(a.contains(key)) << key;
  EXPECT_GT(a["wallet"].get<int>(), 0) << "served customers paid, and the money was picked up: " << served;
  EXPECT_EQ(b["wallet"], a["wallet"]) << "the wallet is saved as it changes and restored at the restart";
}

}  // namespace
