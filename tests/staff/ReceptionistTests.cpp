#include <gtest/gtest.h>

#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/ClientService.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ReceptionDesk.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "platform/render/ParticleEmitter.h"
#include "staff/Receptionist.h"
#include "staff/WorkerFixture.h"
#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"

namespace {

// The game's reception desk with two places and the door at the first, so customers are at the desk
// as soon as they come in, ten free machines, and the game's receptionist, not yet placed.
class ReceptionistTest : public WorkerFixture {
 protected:
  ReceptionistTest() {
    engine.Place(VisitPrefabs::LabelManager(*scene, nullptr));
    engine.Place(VisitPrefabs::VisitSystems(*scene, nullptr));
    engine.Place(VisitPrefabs::MoneyPool(*scene, nullptr));
    SceneObject& d = VisitPrefabs::ReceptionDesk(*scene, nullptr, 2, 2);
    desk = d.GetComponent<ReceptionDesk>();
    desk->m_ClientSpawnTime = 0.1f;
    deskZone = d.Find("Zone")->GetComponent<Collider>();
    // The customers stand still and come in at the first place of the queue, so they are at the
    // desk as soon as they come in; their machines are far away, so each stays on its machine. They
    // stand in for the game's on purpose: the game's customers walk up the queue, and that walk, not
    // the receptionist, would set how many are served in a few seconds.
    SceneObject& door = scene->CreateObject("Door");
    door.GetTransform().SetPosition(desk->m_WaitingPositions[0]->GetTransform().Position());
    door.AddComponent<AiCharacterSpawner>().m_AiController.push_back([](Scene& s, SceneObject* parent) -> SceneObject& {
      SceneObject& c = s.CreateObject("Customer", parent);
      c.AddComponent<AiController>();
      return c;
    });
    engine.Place(door);
    engine.Place(d);
    SceneObject& far = Make("FarAway");
    far.GetTransform().SetPosition({50, 0, 50});
    for (int i = 0; i < 10; ++i) {
      SceneObject& m = scene->CreateObject("Machine" + std::to_string(i));
      m.AddComponent<InteractiveEnvironment>().m_StartInteractivePosition = &far;
      engine.Place(m);
      machines.push_back(m.GetComponent<InteractiveEnvironment>());
    }

    SceneObject& r = StaffPrefabs::Receptionist(*scene, nullptr, ThreeLevels(3, 2, 1));
    r.GetComponent<SaveableEntity>()->SetUniqueIdentifier("receptionist");
    r.GetTransform().SetPosition({0, 0, 1});
    Wire(r);
    receptionist = r.GetComponent<Receptionist>();
    body = receptionist->m_MeshRender.Get();
    burst = receptionist->m_UnlockParticals.Get();
  }

  int Served() const {
    int n = 0;
    for (auto* m : machines) n += m->IsUsingEnvironment();
    return n;
  }
  CostumerServiceTimer* Bar() const { return desk->ReturnServiceTimer(); }
  SceneObject& MakePlayerAtDesk() {
    SceneObject& p = MakePlayer(deskZone->GetTransform().Position());
    p.GetComponent<ClientService>()->m_ClientServiceWaitTime = 100;  // far slower than any receptionist
    return p;
  }

  std::vector<InteractiveEnvironment*> machines;
  Collider* deskZone = nullptr;
  ReceptionDesk* desk = nullptr;
  Receptionist* receptionist = nullptr;
  MeshRenderer* body = nullptr;
  ParticleEmitter* burst = nullptr;
};

TEST_F(ReceptionistTest, UntilHiredItStaysHiddenAndThePlayerWorksTheDesk) {
  engine.Place(receptionist->Object());
  StepSeconds(5);
  EXPECT_FALSE(receptionist->Object().ActiveSelf());
  EXPECT_TRUE(deskZone->IsEnabled());
  EXPECT_EQ(Served(), 0);
}

TEST_F(ReceptionistTest, ARestoredReceptionistTakesTheDeskAndServesWithoutThePlayer) {
  Restore(receptionist->Object(), WorkerRecord("Receptionist", 2, true));
  engine.Place(receptionist->Object());
  Steps(1);
  EXPECT_TRUE(receptionist->Object().ActiveSelf());
  EXPECT_FALSE(deskZone->IsEnabled());
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(Bar()->Object().ActiveSelf());
  EXPECT_EQ(receptionist->m_ClientServiceWaitTime, 2);
  EXPECT_EQ(body->mesh, receptionist->m_WorkerStat->m_WorkerStats[1].m_MeshWorker);
  StepSeconds(5.5);
  EXPECT_EQ(Served(), 2) << "one customer every 2 s once the first is at the desk";
}

// A level and how many customers it serves in 10 s: the work value is seconds per customer.
class ReceptionistSpeedTest : public ReceptionistTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ReceptionistSpeedTest, AFasterLevelServesMoreCustomersInTheSameTime) {
  const auto [level, servedIn10s] = GetParam();
  Restore(receptionist->Object(), WorkerRecord("Receptionist", level, true));
  engine.Place(receptionist->Object());
  StepSeconds(10);
  EXPECT_EQ(Served(), servedIn10s);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReceptionistSpeedTest, testing::Values(std::pair{1, 3}, std::pair{3, 9}, std::pair{7, 9}));

TEST_F(ReceptionistTest, HiringWhileThePlayerServesHandsTheDeskToTheReceptionistAtOnce) {
  engine.Place(receptionist->Object());
  SceneObject& player = MakePlayerAtDesk();
  StepSeconds(1);
  EXPECT_TRUE(Bar()->Object().ActiveSelf()) << "the player's zone shows the bar";
  EXPECT_GT(desk->ReturnClientServiceTime(), 0.5f);
  receptionist->Upgrade();
  EXPECT_TRUE(receptionist->Object().ActiveSelf());
  EXPECT_FALSE(deskZone->IsEnabled());
  EXPECT_EQ(receptionist->ReturnLevelWorker(), 1);
  EXPECT_EQ(receptionist->m_ClientServiceWaitTime, 3);
  StepSeconds(3.2);
  EXPECT_EQ(Served(), 1) << "served at the receptionist's 3 s, not the player's 100 s";
  player.GetTransform().SetPosition({20, 0, 0});
  Steps(2);
  EXPECT_TRUE(Bar()->Object().ActiveSelf()) << "the player walking off no longer hides the bar";
}

TEST_F(ReceptionistTest, EachStepReplaysTheBurstAndSavesLevelAndHire) {
  engine.Place(receptionist->Object());
  Steps(1);
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    burst->Clear();
    receptionist->Upgrade();
    EXPECT_FALSE(burst->Particles().empty()) << "the same burst plays again";
    EXPECT_EQ(Record("receptionist"), WorkerRecord("Receptionist", level, true));
    EXPECT_EQ(receptionist->m_ClientServiceWaitTime, 4 - level);
  }
}

TEST_F(ReceptionistTest, AnUnreadableRecordLeavesTheReceptionistUnhired) {
  EXPECT_THROW(Restore(receptionist->Object(), "{\"Receptionist\":{\"WorkerLevel\":\"2\"}}"), SaveDataError);
  engine.Place(receptionist->Object());
  Steps(1);
  EXPECT_FALSE(receptionist->Object().ActiveSelf());
  EXPECT_EQ(receptionist->ReturnLevelWorker(), 0) << "a half-read record changes nothing";
  EXPECT_TRUE(deskZone->IsEnabled());
}

}  // namespace
