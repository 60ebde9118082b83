/*
 * Plays whole visits in the small gym, from a customer's arrival to the coins in the wallet, and
 * checks the prefab registration and level-file loading. The visit tests move the player by hand
 * and step frames until a state is reached, so a wait is both a check and the start of the next
 * stage: desk, bench, shower, exit, pile. The last two tests need no running gym and work on the
 * registries and on parsed JSON.
 */
#include <gtest/gtest.h>

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "customers/ActivitiesAnimationEvents.h"
#include "customers/FatController.h"
#include "customers/TrainingArea.h"
#include "customers/WeightBarBench.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/MeshRenderer.h"
#include "customers/TinyGym.h"
#include "economy/Money.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "publisher/Orvale.h"
#include "staff/FixingArea.h"
#include "support/EngineFixture.h"

namespace {

class VisitEndToEndTest : public EngineFixture {
 protected:
  // The body runs after the members have been built, so the gym already stands when the seed is
  // set; from then on the frames draw a repeatable sequence.
  VisitEndToEndTest() {
    Random::Seed(11);
    Orvale::remoteConfig = RemoteGameConfig{};
  }
  template <class P>
  bool RunUntil(P pred, double seconds) {
    // The condition is tested before a step and once more at the end, so a state already reached
    // costs no frames and one reached on the last step still counts.
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      if (pred()) return true;
      engine.Step(kFrame);
    }
    return pred();
  }
  int CoinsOnTheFloor() const {
    int sum = 0;
    for (auto* m : engine.FindObjectsOfType<Money>()) sum += m->ReturnMoneyValue();
    return sum;
  }
  // Keep the gym last: members are built from the top down, and the services must be on the engine
  // before the gym places its objects.
  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  Navigation nav{engine};
  TinyGym gym{engine, *scene};
};

TEST_F(VisitEndToEndTest, ACustomersWholeVisitRunsFromTheDoorBackToThePool) {
  gym.desk->m_ClientSpawnTime = 1;
  gym.desk->m_WaitingPositions.resize(1);
  // The empty check has to come first, as it guards the [0]; a null target is taken to mean that
  // the customer has arrived at its waiting place.
  ASSERT_TRUE(RunUntil([&] { return !gym.desk->ReturnQueue().empty() && gym.desk->ReturnQueue()[0]->IsTargetNull(); }, 30));
  // Held for the whole test: the customer leaves the queue, yet its object is switched off at the
  // end of the visit rather than destroyed, so the reference stays usable.
  AiController& customer = *gym.desk->ReturnQueue()[0];
  auto* body = customer.m_FatController->m_SkinnedMeshRenderer.Get();
  // 100 is the body on arrival; training takes it to 0, and it must be back at 100 once the
  // customer has left, ready for another visit.
  EXPECT_FLOAT_EQ(body->BlendShapeWeight(), 100);

  // Served at the desk: two bundles of the gym's price on the pile.
  gym.PlayerTo(gym.DeskZone());
  ASSERT_TRUE(RunUntil([&] { return gym.desk->IsFirstClientPaid(); }, 5));
  EXPECT_EQ(gym.desk->m_ClientPayMoney->ReturnMoneyList().size(), 2u);
  InteractiveEnvironment& bench = *gym.machines[0];
  EXPECT_EQ(customer.ReturnInteractiveActivitie(), &bench);

  // Coached on the bench: the machine's clip starts the training, the player's help ends it.
  gym.PlayerTo(gym.TrainingZone(bench));
  auto* area = bench.Object().Find("TrainingArea")->GetComponent<TrainingArea>();
  ASSERT_TRUE(RunUntil([&] { return area->Object().ActiveSelf(); }, 30)) << "the start clip calls AcivateTrainingArea";
  ASSERT_TRUE(RunUntil([&] { return !area->Object().ActiveSelf(); }, 30));
  EXPECT_FLOAT_EQ(body->BlendShapeWeight(), 0) << "slimmed";
  EXPECT_TRUE(area->IsFirstClientEndTraining());
  gym.PlayerTo({12, 0, 12});

  // The end clips free the machine and send the customer to the shower.
  ASSERT_TRUE(RunUntil([&] { return !bench.IsUsingEnvironment(); }, 5)) << "EnvironmentUsingFinish at the end clip";
  ASSERT_TRUE(RunUntil([&] { return customer.ReturnInteractiveActivitie() == gym.shower; }, 5)) << "LeaveGymActivation";
  auto* events = customer.GetComponent<ActivitiesAnimationEvents>();
  ASSERT_TRUE(RunUntil([&] { return events->IsInShowerLook(); }, 30)) << "GoToShower";
  // The coached training has already left tips, so the shower's tip can be seen only as an
  // increase. The player was sent to (12, 0, 12) beforehand, since coins picked up in between
  // would lower the sum.
  const int before = CoinsOnTheFloor();
  ASSERT_TRUE(RunUntil([&] { return customer.ReturnIsleavingGym(); }, 30));
  EXPECT_FALSE(events->IsInShowerLook()) << "dressed again before leaving";
  EXPECT_GT(CoinsOnTheFloor(), before) << "the shower tip";
  auto* showerSpot = gym.shower->Object().Find("RepairSpot")->GetComponent<FixingArea>();
  EXPECT_TRUE(gym.shower->IsItemUnusuable()) << "a shower breaks on its first use";
  EXPECT_TRUE(showerSpot->Object().ActiveSelf());

  ASSERT_TRUE(RunUntil([&] { return !customer.Object().ActiveSelf(); }, 40));
  EXPECT_FLOAT_EQ(body->BlendShapeWeight(), 100);

  // The player repairs the shower and collects the pile; the coins reach the wallet.
  gym.PlayerTo(gym.RepairSpot(*gym.shower));
  ASSERT_TRUE(RunUntil([&] { return !gym.shower->IsItemUnusuable(); }, 10));
  const glm::vec3 pile = gym.desk->m_ClientPayMoney->Object().GetTransform().Position();
  gym.PlayerTo(pile + glm::vec3(0.4f, 0, 0.2f));
  Frames(90);
  EXPECT_GE(gym.wallet->ReturnMoney(), 10);
}

TEST_F(VisitEndToEndTest, APlayerStandingOnTheCustomersSpotDoesNotKeepItFromTraining) {
  gym.desk->m_ClientSpawnTime = 1;
  gym.desk->m_WaitingPositions.resize(1);
  InteractiveEnvironment& bench = *gym.machines[0];
  ASSERT_TRUE(RunUntil([&] { return !gym.desk->ReturnQueue().empty() && gym.desk->ReturnQueue()[0]->IsTargetNull(); }, 30));
  gym.PlayerTo(gym.DeskZone());
  ASSERT_TRUE(RunUntil([&] { return gym.desk->IsFirstClientPaid(); }, 5));
  gym.PlayerTo(bench.ReturnInteractivePosition()->GetTransform().Position());
  auto* area = bench.Object().Find("TrainingArea")->GetComponent<TrainingArea>();
  EXPECT_TRUE(RunUntil([&] { return area->Object().ActiveSelf(); }, 30));
}

TEST_F(VisitEndToEndTest, AFullQueueOfCustomersKeepsTheGymBusyWithoutAnyone) {
  // Nobody serves the desk here, so 30 s at the prefab's own spawn time must fill the waiting
  // places without a single payment.
  Seconds(30);
  EXPECT_EQ(gym.desk->ReturnQueue().size(), gym.desk->m_WaitingPositions.size());
  EXPECT_FALSE(gym.desk->IsFirstClientPaid());
}

TEST(VisitPrefabsTest, EveryPrefabAndConfiguredComponentIsRegisteredForLevelFiles) {
  // The level test makes this call too, since either test can be run alone.
  RegisterVisitPrefabs();
  for (const char* name : {"VisitSystems", "LabelManager", "MoneyBundle", "MoneyPool", "MoneyHud", "Customer",
                           "CustomerSpawner", "ReceptionDesk", "TvPanel", "RepairSpot", "Player", "WeightBar_Bench",
                           "Shower", "Tredmil", "DumbelBench", "PullUp", "Bicycle", "BackMachine"})
    EXPECT_TRUE(LevelFile::HasPrefab(name)) << name;
  for (const char* type : {"ReceptionDesk", "TrainingArea", "WeightBarBench", "Shower", "FixingArea", "CollectMoney",
                           "AiController", "CostumerTips", "ClientPayMoney", "TvPanelManager"})
    EXPECT_NE(ComponentTypes::Find(type), nullptr) << type;
}

class VisitLevelTest : public EngineFixture {};

TEST_F(VisitLevelTest, ALevelFileConfiguresTheVisitsAuthoredFields) {
  RegisterVisitPrefabs();
  const Json level = Json::parse(R"({"name": "tiny", "objects": [
      {"name": "Desk", "prefab": "ReceptionDesk", "position": [0, 0, 0],
       "components": {"ReceptionDesk": {"m_GymCost": 7, "m_ClientSpawnTime": 2.5}}},
      {"name": "Bench", "prefab": "WeightBar_Bench", "position": [5, 0, 0],
       "components": {"WeightBarBench": {"m_MinUsableObject": 2, "m_MaxUsableObject": 3},
                      "TrainingArea:TrainingArea": {"m_MaxTrainingTime": 6}}}]})");
  SceneObject& root = LevelFile::Build(*scene, level, "tiny.json");
  auto* desk = root.Find("Desk")->GetComponent<ReceptionDesk>();
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->m_GymCost, 7);
  EXPECT_FLOAT_EQ(desk->m_ClientSpawnTime, 2.5f);
  EXPECT_EQ(root.Find("Bench")->GetComponent<WeightBarBench>()->m_MaxUsableObject, 3);
  // The misspelt field m_GymCots has to stop the load; if it were ignored, the level would run
  // with the default price and give no sign of it.
  EXPECT_THROW(LevelFile::Build(*scene, Json::parse(R"({"name": "bad", "objects": [
      {"name": "Desk", "prefab": "ReceptionDesk", "components": {"ReceptionDesk": {"m_GymCots": 7}}}]})"), "bad.json"),
               LevelError);
}

}  // namespace
