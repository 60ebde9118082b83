// The second gym behind the first one's portal, played through the game's own session: saves made
// by the build before there was a second gym load as they were, the door opens once the first gym
// is full, the walk through it changes gym, and a restart comes back to the gym the player is in.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/LevelLoader.h"
#include "core/Portal.h"
#include "player/Mover.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "economy/GymEarnings.h"
#include "economy/PurchareArea.h"
#include "platform/data/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The records `pumped save dump` printed for a data folder of the build before the second gym
// (seed 1, played 10 and 70 minutes), one "key<TAB>record" a line.
std::map<std::string, std::string> SavedBy(const std::string& name) {
  std::ifstream in(std::string(PUMPED_TEST_SAVES) + "/" + name);
  std::map<std::string, std::string> records;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) records[line.substr(0, tab)] = line.substr(tab + 1);
  }
  EXPECT_FALSE(records.empty()) << name;
  return records;
}

void Write(const std::string& dir, const std::map<std::string, std::string>& records) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir + "/preferences.db"));
  for (auto& [key, value] : records) store.SetString(key, value);
  ASSERT_TRUE(store.Save());
}

struct GymRun {
  explicit GymRun(const std::string& dir) : session(dir) {
    session.Start();
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) Engine().Step(kFrame);
    Engine().Step(kFrame);
  }
  ::Engine& Engine() { return session.GetEngine(); }
  LevelLoader* Loader() { return Engine().FindObjectOfType<LevelLoader>(true); }
  int32_t Money() { return Engine().FindObjectOfType<SaveProgression>()->ReturnMoney(); }
  PurchareArea* Spot(const std::string& id) {
    for (PurchareArea* p : Engine().FindObjectsOfType<PurchareArea>(true))
      if (auto* e = p->GetComponent<SaveableEntity>(); e && e->GetUniqueIdentifier() == id) return p;
    return nullptr;
  }
  // The autopilot plays until `done` holds, for at most `seconds` of game time.
  bool PlayUntil(const std::function<bool()>& done, double seconds) {
    AutopilotJobs::RegisterAll();
    Autopilot pilot(Engine());
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      pilot.Frame(kFrame);
      Engine().Step(kFrame);
    }
    return done();
  }
  GameSession session;
};

TEST(SecondGym, ASaveOfTheBuildBeforeItLoadsAsItWasAndHasNoSecondGymYet) {
  LogCapture quiet;
  TempDir dir;
  const auto records = SavedBy("main-10-minutes.tsv");
  Write(dir.Path(), records);
  GymRun run(dir.Path());
  ASSERT_NE(run.Loader(), nullptr);
  EXPECT_EQ(run.Loader()->ReturnLevel(), 0) << "the first gym";
  EXPECT_EQ(std::to_string(run.Money()), Json::parse(records.at("Wallet"))["SaveProgression"]["MoneyCount"].get<std::string>());
  EXPECT_EQ(std::to_string(GameManager::m_HowMuchObjectUnlocked),
            Json::parse(records.at("GameManager"))["GameManager"]["HowMuchObjectUnlocked"].get<std::string>());
  PurchareArea* door = run.Spot("spot.PortalSpot");
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->IsPurchareObjectActive()) << "the first gym is not full: no door yet";
  // Every record of the old save reads back as it was written: loading changed nothing of it.
  for (auto& [key, value] : records) EXPECT_EQ(run.session.Store().GetString(key), value) << key;
  for (auto& [key, value] : records) EXPECT_EQ(key.rfind("gym2.", 0), std::string::npos) << key;
}

// From a full first gym saved by the build before the second: the door comes on offer, the
// autopilot buys it and walks through, the level counter goes on at 80 there, and a restart comes
// back to the second gym with both gyms' progress.
TEST(SecondGym, TheDoorOfAFullGymLeadsToTheSecondAndARestartComesBackThere) {
  LogCapture quiet;
  TempDir dir;
  auto records = SavedBy("main-70-minutes.tsv");
  records["Wallet"] = R"({"SaveProgression":{"MoneyCount":"700"}})";  // the door's price, and some
  Write(dir.Path(), records);
  {
    GymRun run(dir.Path());
    ASSERT_EQ(GameManager::m_HowMuchObjectUnlocked, 80) << "a full first gym: 79 spots bought";
    PurchareArea* door = run.Spot("spot.PortalSpot");
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(run.PlayUntil([&] { return door->IsPurchareObjectActive(); }, 5)) << "the full gym offers its door";
    ASSERT_TRUE(run.PlayUntil([&] { return run.Loader() && run.Loader()->ReturnLevel() == 1 && run.Spot("gym2.spot.Treadmill1Spot"); }, 120))
        << "the autopilot buys the door and walks through";
    EXPECT_LE(run.Money(), 100 + 200) << "the wallet comes along, less the door's price";
    EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 80) << "the door is no level: level 80 is played in the second gym";
    EXPECT_EQ(run.Spot("spot.Treadmill1Spot"), nullptr) << "the first gym is gone";
    PurchareArea* first = run.Spot("gym2.spot.Treadmill1Spot");
    ASSERT_TRUE(run.PlayUntil([&] { return first->IsUnlcokedArea(); }, 180)) << "the second gym's first spot is bought";
    EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 81) << "its first purchase completes level 80";
  }
  const std::string saved = [&] {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(dir.Path() + "/preferences.db"));
    return store.GetString("spot.Treadmill1Spot");
  }();
  EXPECT_EQ(saved, records.at("spot.Treadmill1Spot")) << "the first gym's records stay as they were";
  GymRun again(dir.Path());
  ASSERT_NE(again.Loader(), nullptr);
  EXPECT_EQ(again.Loader()->ReturnLevel(), 1) << "a restart comes back to the second gym";
  ASSERT_NE(again.Spot("gym2.spot.Treadmill1Spot"), nullptr);
  EXPECT_TRUE(again.Spot("gym2.spot.Treadmill1Spot")->IsUnlcokedArea()) << "with what was bought there";
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 81) << "and the game's level counter";

  // The door back: the first gym comes back as it was left, the player in front of its door.
  Mover* player = again.Engine().FindObjectOfType<Mover>();
  Portal* back = nullptr;
  for (Portal* p : again.Engine().FindObjectsOfType<Portal>()) if (p->m_Level == 0) back = p;
  ASSERT_NE(back, nullptr);
  ASSERT_NE(player, nullptr);
  player->GetTransform().SetPosition(back->GetTransform().Position());
  ASSERT_TRUE(again.PlayUntil([&] { return again.Loader() && again.Loader()->ReturnLevel() == 0 && again.Spot("spot.Treadmill1Spot"); }, 30))
      << "walking into the door back leads to the first gym";
  EXPECT_TRUE(again.Spot("spot.Treadmill1Spot")->IsUnlcokedArea());
  EXPECT_TRUE(again.Spot("spot.PortalSpot")->IsUnlcokedArea()) << "its door stays bought";
  const glm::vec3 at = again.Engine().FindObjectOfType<Mover>()->GetTransform().Position();
  EXPECT_NEAR(at.z, -10.3f + 2.6f, 0.3f) << "in front of the first gym's door, not in it";
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 81);
}

// The gym the player left earns at its customers' rate for the time it was left, credited when
// the player comes back; a restart in the gym the player never left credits nothing.
TEST(SecondGym, TheGymThePlayerLeftIsCreditedForTheTimeItWasLeft) {
  LogCapture quiet;
  TempDir dir;
  auto records = SavedBy("main-70-minutes.tsv");
  records[LevelLoader::kSaveId] = R"({"LevelLoader":{"Level":"0","PlaySeconds":"1000"}})";
  records["earnings"] = R"({"GymEarnings":{"Rate":"2.5","SavedAt":"600","Away":"True"}})";
  Write(dir.Path(), records);
  const int32_t before = Json::parse(records.at("Wallet"))["SaveProgression"]["MoneyCount"].get<std::string>() == "" ? 0 : std::stoi(Json::parse(records.at("Wallet"))["SaveProgression"]["MoneyCount"].get<std::string>());
  {
    GymRun run(dir.Path());
    auto* earnings = run.Engine().FindObjectOfType<GymEarnings>(true);
    ASSERT_NE(earnings, nullptr);
    EXPECT_EQ(earnings->ReturnCredited(), 1000) << "2.5 coins a second for the 400 s it was left";
    EXPECT_EQ(run.Money(), before + 1000);
  }
  GymRun again(dir.Path());
  auto* earnings = again.Engine().FindObjectOfType<GymEarnings>(true);
  ASSERT_NE(earnings, nullptr);
  EXPECT_EQ(earnings->ReturnCredited(), 0) << "credited once; the player never left it since";
}

}  // namespace
