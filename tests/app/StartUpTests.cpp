#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "content/GameScenes.h"
#include "core/SaveProgression.h"
#include "core/SceneLoader.h"
#include "economy/Reward.h"
#include "platform/core/Time.h"
#include "platform/ads/AdSdk.h"
#include "platform/data/DataPaths.h"
#include "platform/ui/Widgets.h"
#include "publisher/GdprPopup.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Frames until the game scene is in, or -1.
  int RunUntilGameScene(GameSession& session, int limit = 1200) {
    session.Start();
    for (int i = 1; i <= limit; ++i) {
      session.GetEngine().Step(kFrame);
      if (session.InGameScene()) return i;
    }
    return -1;
  }
  TempDir dir;
  LogCapture log;
};

TEST_F(StartUpTest, TheLoadingSceneLetsTheGameInOnceThePublisherLayerHasStarted) {
  GameSession session(dir.Path());
  const int frames = RunUntilGameScene(session);
  ASSERT_GT(frames, 0);
  EXPECT_LT(frames * kFrame, 1.0) << "no waiting out the 5 s when the publisher layer is up";
  EXPECT_TRUE(log.Contains("The publisher services are running.", LogLevel::Information));
  EXPECT_FALSE(log.Contains("not ready after 5 s", LogLevel::Information));
  EXPECT_TRUE(log.Contains("Loading scene \"GameScene\"", LogLevel::Information));
  SceneObject* loader = session.GetEngine().Find("PersistentObjects/SceneLoader");
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->ActiveSelf()) << "the loading screen is out of the way";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Headless play paces its frames at 60 a second on the clock it is given and steps each by the
// time that passed on it: the loading screen's wait and the publisher's once-a-second tick go by
// that clock, not by how fast the machine can step frames.
TEST_F(StartUpTest, HeadlessPlayPacesItsFramesOnTheRealClock) {
  struct StepClock : HeadlessClock {
    double now = 1000;
    int sleeps = 0;
    double Now() override { return now; }
    void SleepUntil(double seconds) override {
      ++sleeps;
      now = std::max(now, seconds);
    }
  } clock;
  GameSession session(dir.Path());
  const double realBefore = Time::RealtimeSinceStartup(), gameBefore = Time::UnscaledTime();
  EXPECT_EQ(PlayHeadless(session, 120, clock), 0);
  EXPECT_EQ(clock.sleeps, 120) << "every frame waits for its turn";
  EXPECT_NEAR(clock.now - 1000, 2.0, 1e-6) << "120 frames take 2 s";
  EXPECT_NEAR(Time::RealtimeSinceStartup() - realBefore, 2.0, 1e-3);
  EXPECT_NEAR(Time::UnscaledTime() - gameBefore, 2.0, 1e-3);
}

// A gym whose configuration asks for advertising consent, with the popup left unanswered for five
// minutes: the game plays on behind it, the ad network is asked for nothing, and no money bag comes
// (the bag's timer asks for a video at 180 s and again at 270 s).
TEST_F(StartUpTest, AnUnansweredConsentPopupBringsNoAdRequestAndNoMoneyBag) {
  const std::string copy =
      OrvaleRemoteConfig::ConfigName(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  std::ofstream(dir / copy) << R"({"internals": {"gdpr_enabled": true}})";
  GameSession session(dir.Path());
  ASSERT_GT(RunUntilGameScene(session), 0) << "the loading screen lets the game in after its 5 s";
  for (int i = 0; i < 300 * 60; ++i) session.GetEngine().Step(kFrame);
  ASSERT_NE(GdprPopup::instance, nullptr);
  EXPECT_TRUE(GdprPopup::instance->IsShowing());
  EXPECT_EQ(AdSdk::Get().Stats().loads, 0);
  EXPECT_EQ(session.GetEngine().FindObjectOfType<Reward>(), nullptr) << "a money bag came behind the popup";
}

// A fresh game opens with the camera flying to the first spot and back to the player: it stays up
// over the gym all the way, never dipping to where it stood before it was put on the player.
TEST_F(StartUpTest, TheOpeningCameraFlightStaysOverTheGym) {
  GameSession session(dir.Path());
  ASSERT_GT(RunUntilGameScene(session), 0);
  Engine& engine = session.GetEngine();
  SceneObject* camera = engine.Find("Gym/MainCamera");
  ASSERT_NE(camera, nullptr);
  float lowest = 1e9f;
  for (int i = 0; i < 6 * 60; ++i) {
    engine.Step(kFrame);
    lowest = std::min(lowest, camera->GetTransform().Position().y);
  }
  EXPECT_GT(lowest, 8.0f) << "the camera came down towards the floor during the opening flight";
}

TEST_F(StartUpTest, ProgressSurvivesARestartOnTheSameFolder) {
  {
    GameSession session(dir.Path());
    ASSERT_GT(RunUntilGameScene(session), 0);
    auto* wallet = session.GetEngine().FindObjectOfType<SaveProgression>();
    ASSERT_NE(wallet, nullptr);
    wallet->AddMoney(250);
    EXPECT_EQ(session.Store().GetString(GameScenes::kWalletId), R"({"SaveProgression":{"MoneyCount":"250"}})");
  }
  GameSession again(dir.Path());
  ASSERT_GT(RunUntilGameScene(again), 0);
  again.GetEngine().Step(kFrame);
  auto* wallet = again.GetEngine().FindObjectOfType<SaveProgression>();
  EXPECT_EQ(wallet->ReturnMoney(), 250);
  auto* coinText = again.GetEngine().Find("Systems/HUD/Coins/CoinText");
  ASSERT_NE(coinText, nullptr);
  EXPECT_EQ(coinText->GetComponent<Text>()->text, "250");
}

// While a game has the data folder, `save dump` still shows what it has saved and `save reset`
// refuses, leaving every record on disk.
TEST_F(StartUpTest, SaveDumpShowsAndSaveResetRefusesWhileAGameHasTheFolder) {
  DataPaths::SetPersistentDataPath(dir.Path());
  PreferenceStore game;
  ASSERT_TRUE(game.Open(dir / "preferences.db"));
  game.SetString("Wallet", "12");
  ASSERT_TRUE(game.Save());
  CommandLine dump;
  dump.command = "save";
  dump.args = {"dump"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Save(dump), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wallet\t12\n");
  CommandLine reset = dump;
  reset.args = {"reset"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(Commands::Save(reset), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("in use by a running game"), std::string::npos);
  game.Close();
  PreferenceStore after;
  ASSERT_TRUE(after.Open(dir / "preferences.db"));
  EXPECT_EQ(after.GetString("Wallet"), "12");
}

TEST_F(StartUpTest, SaveDumpAndResetWorkOnTheDataFolder) {
  DataPaths::SetPersistentDataPath(dir.Path());
  {
    PreferenceStore store;
    store.Open(dir / "preferences.db");
    store.SetString("Wallet", R"({"SaveProgression":{"MoneyCount":"9"}})");
    store.SetString("GameManager", "x");
    store.Save();
  }
  CommandLine dump;
  dump.command = "save";
  dump.args = {"dump"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Save(dump), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "GameManager\tx\nWallet\t{\"SaveProgression\":{\"MoneyCount\":\"9\"}}\n");

  CommandLine reset = dump;
  reset.args = {"reset"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Save(reset), 0);
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  Commands::Save(dump);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  CommandLine nothing = dump;
  nothing.args = {};
  testing::internal::CaptureStderr();
  EXPECT_EQ(Commands::Save(nothing), 2);
  testing::internal::GetCapturedStderr();
}

}  // namespace
