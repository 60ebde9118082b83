/*
 * Checks the staff prefabs as a level file brings them in: that each builds without logged errors,
 * that a worker's looks and values change from level to level, and that hiring through the office
 * zone survives a restart. Level builds a root from JSON, loads saved state into it and only then
 * places it, so components enter play with their records applied. The restart test calls it twice
 * over the same store and destroys the first root in between.
 */
#include <gtest/gtest.h>

#include "content/LevelFile.h"
#include "content/prefabs/StaffKit.h"
#include "content/prefabs/StaffPrefabs.h"
#include "staff/GymUpgrade.h"
#include "staff/PlumberAiController.h"
#include "staff/Receptionist.h"
#include "staff/TrainerAiController.h"
#include "staff/WorkerFixture.h"

namespace {

// The three workers, the panel wired to them and the office zone, as a level file places them.
const char* kGym = R"({"name": "Gym", "objects": [
  {"prefab": "Receptionist", "position": [0, 0, 4]},
  {"prefab": "Trainer", "position": [-3, 0, 0]},
  {"prefab": "Plumber", "position": [3, 0, 0]},
  {"prefab": "UpgradePanel", "components": {
    "Window/Holder/ReceptionistRow:WorkerUpgrade": {"m_IWorker": "Receptionist"},
    "Window/Holder/TrainerRow:WorkerUpgrade": {"m_IWorker": "Trainer", "m_ButtonCosts": [50, 100, 150]},
    "Window/Holder/PlumberRow:WorkerUpgrade": {"m_IWorker": "Plumber"}}},
  {"prefab": "GymUpgradeZone", "position": [0, 0, -5]}]})";

class WorkerPrefabTest : public WorkerFixture {
 protected:
  // Level files name prefabs by string, so the names have to be registered before a test builds
  // one.
  WorkerPrefabTest() { RegisterStaffPrefabs(); }

  SceneObject& Level(const std::string& text) {
    SceneObject& root = LevelFile::Build(*scene, Json::parse(text), "staff.json");
    WireServices();
    wrapper->Load();  // what the save wrapper does when the scene starts
    engine.Place(root);
    return root;
  }
  // The player is not a child of a level's root, so it outlives the gym that the restart test
  // destroys.
  SceneObject& Player(glm::vec3 at) {
    SceneObject& p = scene->CreateObject("Player");
    p.GetTransform().SetPosition(at);
    auto& c = p.AddComponent<Collider>();
    c.shape = Collider::Shape::Circle;
    c.radius = 0.4f;
    c.motion = Collider::Motion::Moving;
    StaffPrefabs::AddPlayerParts(p);
    engine.Place(p);
    return p;
  }
  // Paths start below root; the result is null both when nothing is at the path and when the
  // object there lacks a T.
  template <class T>
  T* Find(SceneObject& root, const char* path) {
    SceneObject* o = root.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

class EveryStaffPrefab : public WorkerPrefabTest, public testing::WithParamInterface<const char*> {};

TEST_P(EveryStaffPrefab, BuildsAndComesIntoPlay) {
  // The office zone opens the scene's upgrade panel, which the scene's builder hands it.
  const std::string with = std::string(GetParam()) == "GymUpgradeZone" ? R"(, { "prefab": "UpgradePanel" })" : "";
  // For "Trainer" this yields a single object; for "GymUpgradeZone" the list gains the panel as a
  // second one.
  Level(std::string(R"({"name": "One", "objects": [ { "prefab": ")") + GetParam() + R"(" })" + with + "]}");
  Steps(30);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << GetParam();
}

// Each name gives one run of the test above, so a new staff prefab is covered only once it is
// listed here.
INSTANTIATE_TEST_SUITE_P(Staff, EveryStaffPrefab,
                         testing::Values("Receptionist", "Trainer", "Plumber", "UpgradePanel", "GymUpgradeZone"));

TEST(WorkerLooksTest, EveryWorkerHasThreeLooksAndGetsBetterAtEachLevel) {
  using StaffKit::Worker;
  for (Worker w : {Worker::Receptionist, Worker::Trainer, Worker::Plumber}) {
    SCOPED_TRACE(static_cast<int>(w));
    const auto& levels = StaffKit::Stats(w)->m_WorkerStats;
    // An assertion rather than an expectation, because the loop below indexes entries 0 to 2.
    ASSERT_EQ(levels.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
      EXPECT_NE(levels[i].m_MeshWorker, levels[i - 1].m_MeshWorker);
      EXPECT_NE(levels[i].m_MeshWorker->TriangleCount(), levels[i - 1].m_MeshWorker->TriangleCount()) << "new parts";
      EXPECT_NE(levels[i].m_WorkerTexture->Pixels(), levels[i - 1].m_WorkerTexture->Pixels()) << "new colours";
      // The receptionist's value is seconds per customer (smaller is better); the others' are speeds.
      if (w == Worker::Receptionist)
        EXPECT_LT(levels[i].m_WorkTime, levels[i - 1].m_WorkTime);
      else
        EXPECT_GT(levels[i].m_WorkTime, levels[i - 1].m_WorkTime);
    }
  }
}

TEST_F(WorkerPrefabTest, TheOfficeOpensThePanelWhereWorkersAreHiredAndARestartKeepsThem) {
  SceneObject& gym = Level(kGym);
  SceneObject& player = Player({0, 0, 5});
  Steps(2);
  auto* panel = Find<UpgradePanel>(gym, "UpgradePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Object().ActiveSelf());
  EXPECT_FALSE(gym.Find("Trainer")->ActiveSelf()) << "not hired yet";
  EXPECT_TRUE(gym.Find("GymUpgradeZone/UpgradeText")->ActiveSelf());

  SetMoney(1000);
  // kGym puts the office zone at z -5, so this move takes the player into it and the panel opens.
  player.GetTransform().SetPosition({0, 0, -5});
  Steps(2);
  ASSERT_TRUE(panel->Object().ActiveSelf());
  // The trainer's first price of 50 puts its row first, though the file lists the receptionist's
  // row before it.
  std::vector<std::string> order;
  for (auto& row : panel->ReturnWorkerUpgrades()) order.push_back(row->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"TrainerRow", "ReceptionistRow", "PlumberRow"}));

  auto* trainerRow = Find<WorkerUpgrade>(gym, "UpgradePanel/Window/Holder/TrainerRow");
  auto* button = Find<Button>(gym, "UpgradePanel/Window/Holder/TrainerRow/Button");
  auto* price = Find<Text>(gym, "UpgradePanel/Window/Holder/TrainerRow/Button/Price");
  EXPECT_EQ(price->text, "50");
  // With no camera transition in this level, each press raises the trainer at once. The presses
  // cost 50 and 100, which leaves 850 of 1000 and shows the third price, 150.
  button->Press();
  button->Press();
  EXPECT_EQ(trainerRow->ReturnButtonLvl(), 2);
  EXPECT_EQ(price->text, "150");
  auto* trainer = Find<TrainerAiController>(gym, "Trainer");
  EXPECT_TRUE(trainer->Object().ActiveSelf());
  EXPECT_EQ(trainer->ReturnLevelWorker(), 2);
  EXPECT_EQ(Money(), 850);
  player.GetTransform().SetPosition({0, 0, 5});
  Steps(2);
  EXPECT_FALSE(panel->Object().ActiveSelf());

  engine.Destroy(gym);
  Steps(1);
  SceneObject& again = Level(kGym);
  Steps(2);
  auto* restored = Find<TrainerAiController>(again, "Trainer");
  EXPECT_TRUE(restored->Object().ActiveSelf());
  EXPECT_EQ(restored->ReturnLevelWorker(), 2);
  // Entries start at level 1, so level 2 reads index 1.
  EXPECT_NEAR(restored->ReturnTrainingSpeed(), StaffKit::Stats(StaffKit::Worker::Trainer)->m_WorkerStats[1].m_WorkTime, 1e-6f);
  EXPECT_FALSE(again.Find("Plumber")->ActiveSelf());
  player.GetTransform().SetPosition({0, 0, -5});
  Steps(2);
  EXPECT_EQ(Find<WorkerUpgrade>(again, "UpgradePanel/Window/Holder/TrainerRow")->ReturnButtonLvl(), 2);
}

}  // namespace
