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

namespace {

// A reception desk with its zone, a queue place right at the door so customers are at the desk as
// soon as they come in, ten free machines, and the receptionist, not yet placed.
class ReceptionistTest : public WorkerFixture {
 protected:
  ReceptionistTest() {
    SceneObject& l = scene->CreateObject("Labels");
    l.AddComponent<LabelManager>().m_PrefebLabels.push_back(
        {LabelEnum::ReceptionBarLabel, [](Scene& s, SceneObject* parent) -> SceneObject& {
           SceneObject& o = s.CreateObject("ServiceBar", parent);
           o.AddComponent<Label>();
           o.AddComponent<CostumerServiceTimer>();
           return o;
         }});
    engine.Place(l);
    Make("Registry").AddComponent<InteractiveActivitiesManager>();
    SceneObject& door = scene->CreateObject("Door");
    door.AddComponent<AiCharacterSpawner>().m_AiController.push_back([](Scene& s, SceneObject* parent) -> SceneObject& {
      SceneObject& c = s.CreateObject("Customer", parent);
      c.AddComponent<AiController>();
      return c;
    });
    engine.Place(door);
    SceneObject& far = Make("FarAway");
    far.GetTransform().SetPosition({50, 0, 50});
    for (int i = 0; i < 10; ++i) {
      SceneObject& m = scene->CreateObject("Machine" + std::to_string(i));
      m.AddComponent<InteractiveEnvironment>().m_StartInteractivePosition = &far;
      engine.Place(m);
      machines.push_back(m.GetComponent<InteractiveEnvironment>());
    }
    SceneObject& d = scene->CreateObject("Desk");
    d.SetTag("ReceptionDesk");
    deskZone = &d.AddComponent<Collider>();
    deskZone->size = {2, 2};
    desk = &d.AddComponent<ReceptionDesk>();
    desk->m_ClientSpawnTime = 0.1f;
    SceneObject& place = scene->CreateObject("Place0", &d);
    desk->m_WaitingPositions = {&place, &place};
    engine.Place(d);

    SceneObject& r = Entity("receptionist", "Receptionist");
    r.GetTransform().SetPosition({0, 0, 1});
    receptionist = &r.AddComponent<Receptionist>();
    receptionist->m_SavingWrapper = wrapper;
    body = &r.AddComponent<MeshRenderer>();
    body->material = std::make_shared<Material>();
    receptionist->m_MeshRender = body;
    receptionist->m_WorkerStat = ThreeLevels(3, 2, 1);
    SceneObject& burstObject = scene->CreateObject("Burst", &r);
    burst = &burstObject.AddComponent<ParticleEmitter>();
    burst->mode = ParticleEmitter::Mode::Burst;
    burst->playOnStart = false;
    receptionist->m_UnlockParticals = burst;
  }

  int Served() const {
    int n = 0;
    for (auto* m : machines) n += m->IsUsingEnvironment();
    return n;
  }
  CostumerServiceTimer* Bar() const { return desk->ReturnServiceTimer(); }
  SceneObject& MakePlayerAtDesk() {
    SceneObject& p = scene->CreateObject("Player");
    auto& c = p.AddComponent<Collider>();
    c.shape = Collider::Shape::Circle;
    c.radius = 0.4f;
    c.motion = Collider::Motion::Moving;
    p.AddComponent<ClientService>().m_ClientServiceWaitTime = 100;  // far slower than any receptionist
    engine.Place(p);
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
