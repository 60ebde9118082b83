#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <fstream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "content/GameScenes.h"
#include "content/prefabs/GymPrefabs.h"
#include "customers/CostumerTips.h"
#include "customers/ShowerUsingPayment.h"
#include "economy/Money.h"
#include "economy/PurchareArea.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "player/DebugPanel.h"
#include "publisher/Orvale.h"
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

// The scratch folder is a member, so it outlives the sessions and stores a test creates in its
// body. The log is captured from before the session exists, which lets a test look for messages
// written during start-up.
class StartUpTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Frames until the game scene is in, or -1.
  int RunUntilGameScene(GameSession& session, int limit = 1200) {
    // Calls Start itself, so a test must not start the session first. The default limit of 1200
    // frames is 20 s of game time, well past the 5 s the loading scene may wait, so even a slow
    // start returns a frame count and not -1.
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
  // At 60 frames a second this allows at most 59 frames.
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
  // Starts far above the gym so that the first frame's height replaces it. The loop then covers
  // 360 frames, or 6 s of the opening flight.
  float lowest = 1e9f;
  for (int i = 0; i < 6 * 60; ++i) {
    engine.Step(kFrame);
    lowest = std::min(lowest, camera->GetTransform().Position().y);
  }
  EXPECT_GT(lowest, 8.0f) << "the camera came down towards the floor during the opening flight";
}

// The developer panel's palette button and the remote palette choice dress the game's own gym: the
// panels are handed the gym's palettes once the level is built.
TEST_F(StartUpTest, ThePaletteButtonAndTheRemoteChoiceRecolourTheGymOfTheGameScene) {
  const std::shared_ptr<Material> floor = GymPrefabs::FloorMaterial();
  const auto built = floor->MainTexture();
  {
    GameSession session(dir.Path());
    ASSERT_GT(RunUntilGameScene(session), 0);
    session.GetEngine().Step(kFrame);
    auto* developer = session.GetEngine().FindObjectOfType<DebugPanel>(true);
    ASSERT_NE(developer, nullptr);
    EXPECT_EQ(developer->m_PalleteText->text, "PALETTE 1 OF 4");
    EXPECT_EQ(floor->MainTexture(), built);
    developer->TogglePanel();
    developer->m_ButtonChangePallete->Press();
    EXPECT_EQ(developer->m_PalleteText->text, "PALETTE 2 OF 4");
    EXPECT_NE(floor->MainTexture(), built) << "the next palette retints the hall's floor";
  }
  // A remote choice that came before the game scene is on the gym from its first frame, and the
  // developer's round goes on from it; the round starts from the gym's own colours every time.
  GameSession session(dir.Path());
  session.Start();
  for (int i = 0; i < 1200 && !Orvale::initialized; ++i) session.GetEngine().Step(kFrame);
  ASSERT_TRUE(Orvale::initialized);
  ASSERT_FALSE(session.InGameScene());
  Orvale::remoteConfig.ColorPalleteChange = 3;
  for (int i = 0; i < 1200 && !session.InGameScene(); ++i) session.GetEngine().Step(kFrame);
  ASSERT_TRUE(session.InGameScene());
  session.GetEngine().Step(kFrame);
  auto* developer = session.GetEngine().FindObjectOfType<DebugPanel>(true);
  ASSERT_NE(developer, nullptr);
  EXPECT_EQ(developer->m_PalleteText->text, "PALETTE 4 OF 4");
  const auto remote = floor->MainTexture();
  EXPECT_NE(remote, built);
  developer->TogglePanel();
  developer->m_ButtonChangePallete->Press();
  EXPECT_EQ(developer->m_PalleteText->text, "PALETTE 1 OF 4");
  EXPECT_EQ(floor->MainTexture(), built);
}

// In the gym the showers stand in a row along the shower corner, each one's tips falling where the
// next one's purchase spot is offered: with that spot on offer they land beside it, on the floor.
TEST_F(StartUpTest, TheFirstShowersTipsLandBesideTheNextShowersSpotOnTheWalkableFloor) {
  GameSession session(dir.Path());
  ASSERT_GT(RunUntilGameScene(session), 0);
  Engine& engine = session.GetEngine();
  engine.Step(kFrame);
  SceneObject* shower = engine.Find("Gym/Shower1");
  SceneObject* next = engine.Find("Gym/Shower2Spot");
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(next, nullptr);
  next->GetComponent<PurchareArea>()->ActivatePurchare();
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  const glm::vec3 at = next->GetTransform().Position();
  const glm::vec2 half = next->GetComponent<Collider>()->size * 0.5f;
  auto& pay = *shower->GetComponent<ShowerUsingPayment>();
  for (int i = 0; i < 4; ++i) pay.ActivateCostumerTips();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  const auto& bundles = pay.m_CostumerTips->ReturnMoneyList();
  ASSERT_GE(bundles.size(), 8u);
  for (const auto& b : bundles) {
    const glm::vec3 p = b->GetTransform().Position();
    EXPECT_TRUE(std::abs(p.x - at.x) >= half.x + 0.3f || std::abs(p.z - at.z) >= half.y + 0.3f)
        << "a tip at (" << p.x << ", " << p.z << ") lies on the spot";
    EXPECT_TRUE(Navigation::Current()->Mesh().IsOnMesh({p.x, 0, p.z}, 0.3f)) << "a tip at (" << p.x << ", " << p.z << ") is off the floor";
  }
}

TEST_F(StartUpTest, ProgressSurvivesARestartOnTheSameFolder) {
  {
    // The block destroys the first session before the second one opens the same folder.
    GameSession session(dir.Path());
    ASSERT_GT(RunUntilGameScene(session), 0);
    auto* wallet = session.GetEngine().FindObjectOfType<SaveProgression>();
    ASSERT_NE(wallet, nullptr);
    wallet->AddMoney(250);
    // Read without stepping another frame: the money must be in the store as soon as it is added.
    // The exact 250 also shows that a fresh wallet starts at 0.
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
  // Stays open through both commands, playing the part of the running game.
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
  // Let go of first, so the check reads the records through a newly opened store and not from the
  // memory of this one.
  game.Close();
  PreferenceStore after;
  ASSERT_TRUE(after.Open(dir / "preferences.db"));
  EXPECT_EQ(after.GetString("Wallet"), "12");
}

// A dump is a look from outside: it takes no lock, creates no folder, database, log or lock file,
// and says plainly when there is nothing to show.
TEST_F(StartUpTest, SaveDumpReadsWithoutTouchingTheFolder) {
  CommandLine dump;
  dump.command = "save";
  dump.args = {"dump"};
  auto listing = [&] {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
    return names;
  };
  struct Case {
    const char* folder;
    const char* says;
  } missing[] = {{"none", "there is no data folder"}, {"empty", "there is no saved progress at"}};
  std::filesystem::create_directories(dir / "empty");
  for (auto& c : missing) {
    DataPaths::SetPersistentDataPath(dir / c.folder);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Commands::Save(dump), 1) << c.folder;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "none"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "empty"));

  DataPaths::SetPersistentDataPath(dir.Path());
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir / "preferences.db"));
    store.SetString("Wallet", "7");
    ASSERT_TRUE(store.Save());
  }
  std::filesystem::remove(dir / "preferences.db.lock");
  const auto before = listing();
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Save(dump), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wallet\t7\n");
  EXPECT_EQ(listing(), before) << "no lock, no log, nothing new";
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
  // Each record is a key, a tab, the value and a line end. Wallet was written first but
  // GameManager is printed first, so the order is that of the keys.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "GameManager\tx\nWallet\t{\"SaveProgression\":{\"MoneyCount\":\"9\"}}\n");

  CommandLine reset = dump;
  reset.args = {"reset"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Commands::Save(reset), 0);
  // Ends the capture and drops the reset's own message, so the next capture holds the output of
  // the dump alone.
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  Commands::Save(dump);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  CommandLine nothing = dump;
  nothing.args = {};
  testing::internal::CaptureStderr();
  // A missing action gives status 2, as distinct from the 1 of a refused reset.
  EXPECT_EQ(Commands::Save(nothing), 2);
  testing::internal::GetCapturedStderr();
}

}  // namespace
