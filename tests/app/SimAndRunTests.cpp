#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "customers/TvPanelManager.h"
#include "platform/data/Json.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Widgets.h"
#include "player/Door.h"
#include "support/EngineFixture.h"
#include "support/FaultyVfs.h"
#include "support/TempDir.h"

namespace {

// Calls the command in this process rather than as a child, so environment settings and static
// state of the test binary reach the sim. The result can be compared as a whole, because the one
// field that depends on the machine's speed is taken out.
Json SimSummary(uint64_t seed, double minutes) {
  CommandLine cl;
  cl.command = "sim";
  cl.json = true;
  cl.seed = seed;
  cl.minutes = minutes;
  // GoogleTest holds one capture of standard output at a time, so each capture has to be ended by
  // GetCapturedStdout before the next begins. The whole captured text must be a single JSON
  // document, otherwise the parse throws.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Sim(cl), 0);
  Json summary = Json::parse(testing::internal::GetCapturedStdout());
  summary.erase("simSecondsPerWallSecond");  // wall clock: differs from run to run
  return summary;
}

// Runs a script on the shipped gym and hands back its dumps by label.
std::map<std::string, Json> RunDumps(const std::string& dataDir, const std::string& script) {
  std::vector<ScriptRunner::Step> steps;
  // Parse reports success with an empty string. The check is an EXPECT because the fatal ASSERT
  // macros cannot be used in a function that returns a value.
  EXPECT_EQ(ScriptRunner::Parse(Json::parse(script), steps), "");
  std::ostringstream out;
  ScriptRunner runner(dataDir, "", out);
  EXPECT_EQ(runner.Run(steps), 0) << out.str();
  std::map<std::string, Json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    Json j = Json::parse(line);
    // The label is the key, so a second dump with the same label replaces the first. Scripts
    // therefore need a different label for each dump they want to look at.
    dumps[j["label"].get<std::string>()] = j;
  }
  return dumps;
}

// Finds a worker by the end of its name, so callers need not know what stands before it. The first
// match wins, and a null Json comes back when there is none. The dump must hold a "workers" list,
// since a const Json cannot add a missing key.
Json WorkerIn(const Json& dump, const std::string& name) {
  for (auto& w : dump["workers"])
    if (w["name"].get<std::string>().ends_with(name)) return w;
  return Json();
}

TEST(Sim, TheAutopilotRunsTheGymAndTheSameSeedGivesTheSameSummary) {
  LogCapture quiet;
  // Both runs share one process, so static state left behind by the first sim would show up as a
  // difference just as an unseeded random number would.
  const Json first = SimSummary(11, 2);
  const Json second = SimSummary(11, 2);
  EXPECT_EQ(first, second);
  // Two runs in which nothing happened would also be equal. These lower bounds make sure the
  // compared summaries describe a game that was really played.
  EXPECT_GT(first["customersServed"].get<int>(), 0) << first.dump();
  EXPECT_GT(first["trainingsCompleted"].get<int>(), 0) << first.dump();
  EXPECT_GT(first["coinsCollected"].get<int>(), 0) << first.dump();
  for (const char* key : {"seed", "minutes", "level", "money", "showersTaken", "repairs"})
    EXPECT_TRUE(first.contains(key)) << key;
}

// A sim whose data folder cannot keep its progress says so once in the log, counts the saves that
// were lost, names why in the summary and ends with status 1; the summary is otherwise the same.
TEST(Sim, ProgressThatIsNotKeptIsSaidOnceAndReportedInTheSummary) {
  TempDir dir;
  // Set up before the sim opens its store, and kept for both cases. Each case then chooses the
  // fault it needs.
  FaultyVfs::Scope faults;
  CommandLine cl;
  cl.command = "sim";
  cl.json = true;
  cl.seed = 11;
  cl.minutes = 2;
  cl.dataDir = dir.Path();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* reason;
  } cases[] = {
      {"the disk fills up in play", [] { FaultyVfs::SetAfterWrites(FaultyVfs::Fault::DiskFull, 40); }, "is full"},
      {"another copy holds the folder", [] { FaultyVfs::Set(FaultyVfs::Fault::None); }, "in use by another running copy"},
  };
  // Declared outside the loop so that, once opened, it keeps hold of the folder during the sim of
  // its case. It stays open until the test ends, which is why that case has to come last: a case
  // after it would find the folder taken too.
  PreferenceStore other;  // the second case's other copy
  for (auto& c : cases) {
    // The fault is arranged before the other store opens. In the second case that means no fault
    // at all, so the held folder is the sole reason for the lost saves.
    c.arrange();
    if (std::string(c.name) == "another copy holds the folder") other.Open(dir / "preferences.db");
    LogCapture log;
    testing::internal::CaptureStdout();
    const int status = Commands::Sim(cl);
    Json summary = Json::parse(testing::internal::GetCapturedStdout());
    // Cleared before the assertions, because a failing ASSERT_TRUE leaves the test at once and
    // would skip a reset placed further down.
    FaultyVfs::Set(FaultyVfs::Fault::None);
    EXPECT_EQ(status, 1) << c.name;
    ASSERT_TRUE(summary.contains("progressNotKept")) << c.name << ": " << summary.dump();
    const Json& notKept = summary["progressNotKept"];
    // This bound works together with the one on logged errors: more than 10 saves are lost while
    // at most 2 errors are logged, so a message per lost save would fail the test.
    EXPECT_GT(notKept["savesNotKept"].get<int>(), 10) << c.name;
    EXPECT_NE(notKept["reason"].get<std::string>().find(c.reason), std::string::npos) << c.name << ": " << notKept.dump();
    EXPECT_FALSE(notKept["endIsSaved"].get<bool>()) << c.name;
    EXPECT_GT(summary["coinsCollected"].get<int>(), 0) << "the game went on";
    EXPECT_LE(log.Count(LogLevel::Error), 2) << c.name << ": said once, not once per save";
    for (auto& l : log.lines) EXPECT_EQ(l.text.find("Saving preferences failed"), std::string::npos);
  }
}

// The sim's console shows errors only: a disk that fills up and then has room again shows the
// failure and, after it, the line that says saving works again; the end is on disk.
TEST(Sim, SavingThatWorksAgainIsShownAfterTheFailure) {
  TempDir dir;
  FaultyVfs::Scope faults;
  CommandLine cl;
  cl.command = "sim";
  cl.json = true;
  cl.seed = 11;
  cl.minutes = 2;
  cl.dataDir = dir.Path();
  FaultyVfs::SetForWrites(FaultyVfs::Fault::DiskFull, 40, 30);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = Commands::Sim(cl);
  const std::string err = testing::internal::GetCapturedStderr();
  const Json summary = Json::parse(testing::internal::GetCapturedStdout());
  FaultyVfs::Set(FaultyVfs::Fault::None);
  const size_t failed = err.find("[error] Saving progress to");
  const size_t again = err.find("[warning] Saving progress to");
  ASSERT_NE(failed, std::string::npos) << err;
  ASSERT_NE(again, std::string::npos) << "the all-clear is shown\n" << err;
  EXPECT_LT(failed, again);
  EXPECT_NE(err.find("works again after", again), std::string::npos) << err;
  EXPECT_TRUE(summary["progressNotKept"]["endIsSaved"].get<bool>()) << summary.dump();
  EXPECT_EQ(status, 0);
}

// Each script has one mistake, and the message must contain the given piece of text. Steps are
// counted from 1: in the first script "wait" is step 1 and the misspelt "wiat" is step 2. A script
// that is wrongly accepted gives an empty error, in which the text is not found, so it fails here
// as well.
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

// A restart switched off ({"restart": false}) is a step that does nothing; true and the short form restart.
TEST(RunScript, ARestartSwitchedOffDoesNotRestart) {
  std::vector<ScriptRunner::Step> steps;
  ASSERT_EQ(ScriptRunner::Parse(Json::parse(R"({"steps": [{"restart": false}, {"dump": "a"}, {"restart": true}, "restart"]})"), steps), "");
  std::vector<std::string> actions;
  for (auto& s : steps) actions.push_back(s.action);
  EXPECT_EQ(actions, (std::vector<std::string>{"dump", "restart", "restart"}));
}

// The script holds two dumps with a restart between them, so the output has two lines in that
// order. The walk to the reception and the 25 s there let customers be served, and the two stacks
// are then walked to for their money.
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
  // An empty line is not valid JSON, so a run that stopped before its second dump ends the test
  // here with an exception instead of comparing empty values.
  const Json a = Json::parse(served), b = Json::parse(restarted);
  EXPECT_EQ(a["label"], "served");
  EXPECT_NEAR(a["player"]["run"].get<float>(), 0, 0.1f) << "the walk ends standing still";
  for (const char* key : {"gameTime", "wallet", "level", "controlsLocked", "log"}) EXPECT_TRUE(a.contains(key)) << key;
  EXPECT_GT(a["wallet"].get<int>(), 0) << "served customers paid, and the money was picked up: " << served;
  // Nothing is asked to save between the two dumps, so equal wallets mean the amount was on record
  // before the restart step.
  EXPECT_EQ(b["wallet"], a["wallet"]) << "the wallet is saved as it changes and restored at the restart";
}


// The first game's walk-through on the shipped gym: the starting money, the desk, the first purchase
// and the first training, and after a restart the tutorial is gone while the purchase stays.
TEST(RunScript, AFreshGymWalksANewcomerThroughTheTutorial) {
  // One script plays the tutorial from start to end, and the dumps are taken at its turning
  // points. The waits belong to the test: 1 s after reaching the purchase the step is still
  // paying, and 9 s later it is bought. Changing a wait can move a dump to the other side of such
  // a turning point.
  LogCapture quiet;
  TempDir dir;
  // The bundles lie on the way from the start to the desk.
  const std::string script = R"({"steps": [{"wait": 3}, {"dump": "landed"}, {"walkTo": "Tutorial/StartingMoney/Bundle0"},
      {"walkTo": "Tutorial/ToTheDesk"}, {"wait": 25}, {"dump": "served"},
      {"walkTo": "Tutorial/ToTheFirstPurchase"}, {"wait": 1}, {"dump": "paying"}, {"wait": 9}, {"dump": "bought"},
      {"walkTo": "Tutorial/ToTheFirstTraining"}, {"wait": 45}, {"dump": "trained"},
      "restart", {"wait": 6}, {"dump": "restarted"}]})";
  std::vector<ScriptRunner::Step> steps;
  ASSERT_EQ(ScriptRunner::Parse(Json::parse(script), steps), "");
  std::ostringstream out;
  ScriptRunner runner(dir.Path(), "", out);
  EXPECT_EQ(runner.Run(steps), 0);
  std::map<std::string, Json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    Json j = Json::parse(line);
    dumps[j["label"].get<std::string>()] = j;
  }
  // Looks up a tutorial step by its exact name in the dump with the given label. A missing label
  // is added to the map as null, the loop then has nothing to go through, and the caller gets a
  // null Json, which the table's ASSERT_FALSE turns into a readable failure.
  auto step = [&](const char* dump, const char* name) {
    for (auto& s : dumps[dump]["tutorial"]["steps"])
      if (s["name"] == name) return s;
    return Json();
  };
  // Matches the end of the name, unlike the step lookup above. A spot that is not found gives
  // null, and null equals neither true nor false, so the comparisons below fail rather than pass
  // by accident.
  auto spot = [&](const char* dump, const char* name) {
    for (auto& s : dumps[dump]["spots"])
      if (s["name"].get<std::string>().ends_with(name)) return s;
    return Json();
  };
  // Follows the steps as they hand over to one another. ToTheFirstPurchase, for example, is
  // neither shown nor completed at "landed", is shown at "served", and is completed and hidden
  // again at "bought".
  struct Expect {
    const char* dump;
    const char* step;
    bool shown, completed;
  } table[] = {
      {"landed", "ToTheDesk", true, false},          {"landed", "ToTheFirstPurchase", false, false},
      {"served", "ToTheDesk", false, true},          {"served", "ToTheFirstPurchase", true, false},
      {"bought", "ToTheFirstPurchase", false, true}, {"bought", "ToTheFirstTraining", true, false},
      {"trained", "ToTheFirstTraining", false, true},
  };
  for (const Expect& e : table) {
    const Json s = step(e.dump, e.step);
    ASSERT_FALSE(s.is_null()) << e.dump << " " << e.step << ": " << dumps[e.dump].dump();
    EXPECT_EQ(s["shown"], e.shown) << e.dump << " " << e.step;
    EXPECT_EQ(s["completed"], e.completed) << e.dump << " " << e.step;
  }
  EXPECT_EQ(dumps["landed"]["wallet"], 0) << "the starting money lies on the floor until it is picked up";
  EXPECT_GE(dumps["served"]["wallet"].get<int>(), 10) << "picked up, it pays the first purchase";
  EXPECT_EQ(spot("paying", "Dumbbell1Spot")["onOffer"], false) << "nothing new while the step shows the way on";
  EXPECT_EQ(spot("bought", "Treadmill1Spot")["unlocked"], true);
  EXPECT_EQ(spot("bought", "Dumbbell1Spot")["onOffer"], true)
      << "once the step's camera is back the progression offers what the purchase opened, last step or not";
  // At "bought" the training step is still open, so the tutorial has not been passed. It counts as
  // passed at "trained", and that must survive the restart, after which no step may be shown
  // again.
  EXPECT_EQ(dumps["bought"]["tutorial"]["passed"], false);
  EXPECT_EQ(dumps["trained"]["tutorial"]["passed"], true);
  EXPECT_EQ(dumps["restarted"]["tutorial"]["passed"], true);
  for (auto& s : dumps["restarted"]["tutorial"]["steps"]) EXPECT_EQ(s["shown"], false) << s.dump();
  EXPECT_EQ(spot("restarted", "Treadmill1Spot")["unlocked"], true);
  EXPECT_EQ(spot("restarted", "Dumbbell1Spot")["onOffer"], true);
}

// The hire of a worker is paid on the click and raises the worker when the camera gets there. A
// game closed while the camera is on its way must not keep the money and the step from the worker.
TEST(RunScript, AHireCutShortByARestartStillHiresTheWorker) {
  LogCapture quiet;
  TempDir dir;
  {
    // The inner block ends this store's life before the runner opens the same folder. A store
    // still holding it would make the game the second user of the folder, and its progress would
    // not be kept.
    PreferenceStore seed;
    ASSERT_TRUE(seed.Open(dir.Path() + "/preferences.db"));
    // The record has the form the wallet itself saves, with the count as text inside the JSON. The
    // 5000 is the amount the first hire is measured against.
    seed.SetString("Wallet", R"({"SaveProgression":{"MoneyCount":"5000"}})");
    ASSERT_TRUE(seed.Save());
  }
  // The 0.3 s after the press is the heart of the script: long enough for the payment to show,
  // short enough that the camera is still under way when the restart comes. The second visit to
  // the panel then presses the same row again, this time for the next step.
  auto dumps = RunDumps(dir.Path(), R"({"steps": [{"wait": 1}, {"walkTo": "Gym/UpgradeZone", "timeout": 60},
      {"wait": 1}, {"press": "Receptionist"}, {"wait": 0.3}, {"dump": "flying"},
      "restart", {"wait": 1}, {"dump": "restarted"},
      {"walkTo": "Gym/UpgradeZone", "timeout": 60}, {"wait": 1}, {"press": "Receptionist"}, {"wait": 3}, {"dump": "raised"}]})");
  const Json flying = WorkerIn(dumps["flying"], "Receptionist");
  ASSERT_FALSE(flying.is_null()) << dumps["flying"].dump();
  EXPECT_EQ(flying["hired"], false) << "the camera is still on its way";
  // Kept as the reference for both later dumps, so the test does not depend on the price. The
  // wallet must be exactly the same after the restart, which rules out a refund and a second
  // charge, and lower once the next step is bought.
  const int afterHire = dumps["flying"]["wallet"].get<int>();
  EXPECT_LT(afterHire, 5000) << "the hire is paid on the click";

  const Json restarted = WorkerIn(dumps["restarted"], "Receptionist");
  EXPECT_EQ(dumps["restarted"]["wallet"], afterHire);
  EXPECT_EQ(restarted["hired"], true) << "the paid hire reaches the worker when the gym opens again";
  EXPECT_EQ(restarted["level"], 1);

  const Json raised = WorkerIn(dumps["raised"], "Receptionist");
  EXPECT_LT(dumps["raised"]["wallet"].get<int>(), afterHire) << "the second step is paid";
  EXPECT_EQ(raised["level"], 2) << "row and worker agree: two steps paid, level 2";
}

// The television over the reception counts the people the entrance door let in and out. The door
// is listened to once the session has started: a new session starts with no listeners.
TEST(GameSessionTest, TheTelevisionShowsThePeopleTheDoorCounted) {
  LogCapture quiet;
  TempDir dir;
  // The order matters here: the session is made first, the door's events are subscribed to next,
  // and Start comes last. Listeners added before the session would be lost, and listeners added
  // after Start could miss an early customer.
  GameSession session(dir.Path());
  int in = 0, out = 0;
  auto coming = Door::m_OnComingIntoGym.Subscribe([&] { ++in; });
  auto leaving = Door::m_OnLeavingGym.Subscribe([&] { ++out; });
  session.Start();
  Engine& engine = session.GetEngine();
  // At most 1800 frames, or 30 s of game time, are allowed for reaching the game scene, and the
  // loop stops as soon as it is there. The next loop plays 1200 frames, or 20 s, so customers have
  // time to pass the door.
  for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(1.0f / 60);
  for (int i = 0; i < 60 * 20; ++i) engine.Step(1.0f / 60);
  auto* tv = engine.FindObjectOfType<TvPanelManager>(true);
  ASSERT_NE(tv, nullptr);
  // Without this, a gym nobody entered would pass with 0 on both sides of the comparison below.
  ASSERT_GT(in, 0) << "customers came in through the door";
  // The panel shows the people still inside: with 5 counted in and 2 out, both the index and the
  // text must say 3.
  EXPECT_EQ(tv->ReturnPeopleIndex(), in - out);
  EXPECT_EQ(tv->m_PeopleText->text, std::to_string(in - out));
}

// The developer panel's ads switch: off takes the banner away at once and keeps it away over a
// restart (the game manager saves the switch); on brings it back. The money bag's video is the
// player's choice and stays on offer either way.
TEST(RunScript, TheAdsSwitchTakesTheBannerAwayAndKeepsItAwayOverARestart) {
  LogCapture quiet;
  TempDir dir;
  // The dump "off" follows the tap without a wait, so the banner has to be gone at once. Coming
  // back takes longer, and the two last dumps sit on either side of that moment: no banner 4 s
  // after the switch is turned on, a banner 2 s later.
  auto dumps = RunDumps(dir.Path(), R"({"steps": [
      {"wait": 10}, {"dump": "on"}, {"key": "Space"}, {"tap": "NoAds"}, {"key": "Space"}, {"dump": "off"},
      {"wait": 10}, {"dump": "off later"}, "restart", {"wait": 10}, {"dump": "restarted"},
      {"key": "Space"}, {"tap": "NoAds"}, {"wait": 4}, {"dump": "turning on"}, {"wait": 2}, {"dump": "on again"}]})");
  // The switch and the banner are checked apart, because they disagree for a while: at "turning
  // on" the switch no longer says off, yet no banner is showing.
  struct Expected {
    const char* label;
    bool off, banner;
  } expected[] = {{"on", false, true},         {"off", true, false},        {"off later", true, false},
                  {"restarted", true, false},  {"turning on", false, false}, {"on again", false, true}};
  for (const auto& e : expected) {
    const Json& ads = dumps[e.label]["ads"];
    EXPECT_EQ(ads["adsSwitchOff"], e.off) << e.label << ": " << ads["banner"].dump();
    EXPECT_EQ(ads["banner"]["showing"], e.banner) << e.label << ": " << ads["banner"].dump();
    EXPECT_EQ(ads["banner"]["noads"], false) << e.label << ": the player's no-ads is another switch";
  }
  const Json& restarted = dumps["restarted"];
  EXPECT_FALSE(restarted["publisher"]["eventsSent"].contains("banner_init")) << "no banner was made after the restart";
  EXPECT_EQ(restarted["ads"]["loaded"]["rewarded"], true) << "the bag's video still loads with ads off";
}

// A network that never fills never holds the game up: every offer of an interstitial is turned
// down at once, no bag comes out, and the gym grows as it does with ads.
TEST(Sim, ANetworkWithoutFillNeverHoldsTheGameUp) {
  LogCapture quiet;
  setenv("PUMPED_AD_BEHAVIOUR", "no fill", 1);
  const Json noFill = SimSummary(2, 6);
  unsetenv("PUMPED_AD_BEHAVIOUR");
  const Json& ads = noFill["ads"];
  EXPECT_EQ(ads["interstitialsShown"], 0) << ads.dump();
  EXPECT_EQ(ads["rewardedOffered"], 0) << ads.dump();
  EXPECT_EQ(ads["bagsTaken"], 0) << ads.dump();
  EXPECT_GT(noFill["interstitialsAsked"].get<int>(), 0) << "the game offered interstitials and went on";
  EXPECT_GT(noFill["events"].value("int_nofill", 0), 0) << noFill["events"].dump();
  const Json withAds = SimSummary(2, 6);
  // Each bag taken with ads is worth the cheapest spot on offer: it buys that spot, and the coins it
  // saves bring the next one sooner.
  const int bags = withAds["ads"]["bagsTaken"].get<int>();
  EXPECT_GE(noFill["level"].get<int>() + 2 * bags + 1, withAds["level"].get<int>()) << "a bag may buy spots sooner";
}

}  // namespace
