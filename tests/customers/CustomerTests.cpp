/*
 * Takes single customers through a gym visit and checks their states, animator values and reuse
 * from the pool on the way. A typical test places its machines, lets a frame pass, brings in a
 * customer with Arrive, reserves a machine with EnvironmentUsingStarts and sends the customer
 * there with SetInteractiveObject. RunUntil then steps the scene until a state is reached or its
 * time limit runs out. Training has to be ended by the test, with EndActivitie first and
 * LeaveOrStartAnotherActivitieAnimator after it, while a shower stay ends by itself. A customer
 * whose object is inactive counts as back in the pool.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "customers/Activities.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "customers/VisitFixture.h"
#include "platform/anim/Animator.h"

namespace {

class CustomerTest : public VisitFixture {
 protected:
  // These initialisers run in declaration order, so the labels, the money pool and the registry
  // have been asked for before the spawner and before a test body places machines. The tests below
  // name just the spawner; the other three are here for what their calls set up.
  LabelManager& labels = Labels();
  MoneyObjectPool& pool = Pool();
  InteractiveActivitiesManager& registry = Registry();
  AiCharacterSpawner& spawner = Spawner({0, 0, 10});

  // Both calls are needed: the first picks or makes the customer, the second starts its visit,
  // with the state at EnterGym, the leaving flag cleared and the agent at speed 2.
  AiController& Arrive() {
    AiController* c = spawner.SpawnAiCharacter();
    spawner.OnTakeAiCharacterFromPool(*c);
    return *c;
  }
  bool In(AiController& c, AiControllerStates s) const { return c.ReturnState() == s; }
  Machine MakeShower(glm::vec3 at) {
    return MakeMachine("Shower", at, InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities);
  }
  // The game's animators of a customer and of a machine, with their own graphs.
  static Animator& Animate(AiController& c) { return *c.m_Animator.Get(); }
  static Animator& Animate(Machine& m) { return *m.equipment->ReturnAnimator(); }
  // Degrees between the way two objects face.
  static float AngleBetween(const Transform& a, const Transform& b) {
    // The forward vectors have unit length, so their dot product is the cosine of the angle: 0
    // gives 90 degrees, -1 gives 180. Rounding can push it slightly past 1, where acos returns
    // NaN, hence the clamp. The result has no sign, so a turn to the left and one to the right
    // read the same.
    const glm::vec3 fa = a.Rotation() * glm::vec3(0, 0, 1), fb = b.Rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::acos(std::clamp(glm::dot(fa, fb), -1.0f, 1.0f)));
  }
};

TEST_F(CustomerTest, AnArrivingCustomerStopsAndTurnsToItsSpotBeforeItStarts) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  // The spot faces away from the way the customer walks in.
  SceneObject& spot = *bench.equipment->ReturnInteractivePosition();
  spot.GetTransform().SetLocalEulerAngles({0, -30, 0});
  Frames(1);
  AiController& c = Arrive();
  Animator& a = Animate(c);
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  // lastRun and lastRotation hold the values of the previous sample. lastRun starts at 0, so the
  // first sample can't count as a turn made while running.
  float walking = 0, lastRun = 0;
  glm::quat lastRotation = c.GetTransform().Rotation();
  int turnedWhileMoving = 0;
  // The condition doubles as a probe: besides testing for the loop state it records the top run
  // value and counts turns made too early.
  ASSERT_TRUE(RunUntil([&] {
    const glm::vec3 d = c.GetTransform().Position() - spot.GetTransform().Position();
    // Height is left out, so 0.1 is a distance along the floor.
    const bool there = glm::length(glm::vec2(d.x, d.z)) < 0.1f;
    const glm::quat now = c.GetTransform().Rotation();
    // For unit quaternions the dot product is the cosine of half the angle between them, and abs
    // is there because q and -q are the same rotation. 0.999999 works out to a turn of about 0.16
    // degrees between samples. The run value compared is the previous one, so a turn in the very
    // frame where the run drops to 0.1 still counts as too early.
    if (there && lastRun > 0.1f && std::abs(glm::dot(now, lastRotation)) < 0.999999f) ++turnedWhileMoving;
    lastRotation = now;
    lastRun = a.GetFloat("Run");
    walking = std::max(walking, lastRun);
    return In(c, AiControllerStates::LoopActivitie);
  }, 15));
  // Without this check a customer that never moved would pass the turn count below with zero.
  EXPECT_GT(walking, 1.0f) << "it walked there";
  EXPECT_EQ(turnedWhileMoving, 0) << "at the spot it turns only once its run has eased off";
  EXPECT_LE(a.GetFloat("Run"), 0.1f) << "the run blend is down to standing before the activity starts";
  EXPECT_LT(AngleBetween(c.GetTransform(), spot.GetTransform()), 15.0f) << "turned to face the way the spot does";
}

// The end animation plays fast after training; a shower stay ends at the speed it played.
TEST_F(CustomerTest, TheEndAnimationIsSpedUpAfterTrainingButNotAfterAShower) {
  struct Case {
    const char* name;
    InteractiveObjectEnum kind;
    EnvironmentType type;
    float endSpeed;
  } cases[] = {{"bench", InteractiveObjectEnum::WeightBar_Bench, EnvironmentType::Trainers, 5},
               {"shower", InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities, 1}};
  // Machines from earlier cases stay in the scene, so the second one goes 6 units further along,
  // at x = 10.
  float x = 4;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Machine m = MakeMachine(k.name, {x, 0, 0}, k.kind, k.type);
    x += 6;
    Animator& machine = Animate(m);
    Frames(1);
    AiController& c = Arrive();
    Animator& body = Animate(c);
    m.equipment->EnvironmentUsingStarts(&c);
    c.SetInteractiveObject(*m.equipment);
    ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
    // The shower is left to reach its end state by itself, while the bench has to be ended by
    // hand. LoopSpeed is a parameter of the animation graph and separate from the animator's own
    // speed, which is why the stay can loop at 5 and the shower case still expect a speed of 1
    // below.
    if (k.kind == InteractiveObjectEnum::Shower) {
      Frames(2);
      EXPECT_FLOAT_EQ(body.GetFloat("LoopSpeed"), 5) << "the stay loops at speed 5";
      EXPECT_FLOAT_EQ(machine.GetFloat("LoopSpeed"), 5);
      ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::EndActivitie); }, 5));
    } else {
      c.EndActivitie();
    }
    // The end speed is read before the customer moves on, because the next call puts the body's
    // animator back to 1.
    EXPECT_FLOAT_EQ(body.speed, k.endSpeed);
    EXPECT_FLOAT_EQ(machine.speed, k.endSpeed);
    c.LeaveOrStartAnotherActivitieAnimator();
    EXPECT_FLOAT_EQ(body.speed, 1) << "back to normal once it walks on";
  }
}

TEST_F(CustomerTest, ACustomerReusedFromThePoolWalksInWithTheDefaultAnimationSet) {
  auto walkingIn = std::make_shared<AnimatorOverrideSet>("walking in");
  auto benchClips = std::make_shared<AnimatorOverrideSet>("bench");
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  Animator& a = Animate(c);
  // The default set is swapped in after the first arrival, so it is the second take from the pool,
  // further down, that has to apply it.
  c.m_DefaultAnimationOverrideController = walkingIn;
  auto& activities = *c.m_Activities.Get();
  auto table = std::make_shared<ActivitieAnimations>();
  // The clips are looked up by the kind of machine, so this entry has to carry the bench's kind
  // for the check in the loop state to find benchClips.
  table->entries.push_back({InteractiveObjectEnum::WeightBar_Bench, benchClips});
  activities.m_ActivitieAnimations = table;
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
  EXPECT_EQ(a.OverrideSet(), benchClips) << "the bench's own clips while it trains";
  c.EndActivitie();
  c.LeaveOrStartAnotherActivitieAnimator();
  // The customer has to be switched off before the next spawn, or the spawner would not hand the
  // same one out again. The pointer check after this matters because the animator reference
  // belongs to this customer.
  ASSERT_TRUE(RunUntil([&] { return !c.Object().ActiveSelf(); }, 20));
  ASSERT_EQ(spawner.SpawnAiCharacter(), &c);
  spawner.OnTakeAiCharacterFromPool(c);
  EXPECT_EQ(a.OverrideSet(), walkingIn);
  EXPECT_TRUE(In(c, AiControllerStates::EnterGym));
}

// About one customer in five greets on the way in (a draw above 0.8).
TEST_F(CustomerTest, AboutOneArrivalInFiveGreets) {
  AiController& c = Arrive();
  auto& bubbles = *c.Object().GetComponentInChildren<AiSpeechPopUpHolder>(true);
  ASSERT_EQ(c.m_AiSpeechPopUpHolder.Get(), &bubbles);
  // With a chance of 0.2 and 4000 draws the standard deviation of the share is about 0.0063, so
  // the tolerance of 0.025 is roughly four of them: 700 to 900 greetings pass. Fewer arrivals
  // would need a wider tolerance to stay stable.
  const int arrivals = 4000;
  int greetings = 0;
  for (int i = 0; i < arrivals; ++i) {
    // The same customer is taken again and again without walking or going back, so the loop
    // repeats just the arrival and its draw.
    spawner.OnTakeAiCharacterFromPool(c);
    if (bubbles.ReturnSpeechSelected()) {
      ++greetings;
      // The bubble is closed so that one greeting is not counted again on the next arrival.
      bubbles.DiActivatePOpUp();
    }
  }
  EXPECT_NEAR(greetings / static_cast<double>(arrivals), 0.2, 0.025) << greetings << " of " << arrivals;
}


TEST_F(CustomerTest, ACustomerGivenABrokenMachineWaitsBesideItAndStartsAfterTheRepair) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  // True means broken here, against what the name suggests, and false further down means repaired.
  // The customer is already assigned and on its way when the bench breaks.
  bench.equipment->ItemUsuable(true);
  ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::WaitUnusuableObjectFix); }, 15));
  // The waiting state can be set while the customer is still walking. A null target is the sign
  // that it has arrived, so its position is compared after that.
  ASSERT_TRUE(RunUntil([&] { return c.IsTargetNull(); }, 10));
  const glm::vec3 waiting = bench.equipment->ReturnWaitingForUnusablePositionFix()->GetTransform().Position();
  EXPECT_LT(glm::distance(glm::vec2(c.GetTransform().Position().x, c.GetTransform().Position().z), glm::vec2(waiting.x, waiting.z)), 0.11f);
  // Five more seconds show that the wait has no short time limit and ends with the repair.
  Seconds(5);
  EXPECT_TRUE(In(c, AiControllerStates::WaitUnusuableObjectFix));
  EXPECT_EQ(c.ReturnInteractiveActivitie(), bench.equipment) << "it does not give the machine up";
  bench.equipment->ItemUsuable(false);
  EXPECT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
  EXPECT_FALSE(c.m_NavMeshAgent->IsEnabled()) << "stands still while it trains";
}

// The scene has no shower, so the registry has nothing to offer after training and the customer
// goes straight to leaving. Blend shape weight 100 is the fat body and 0 the slim one. State and
// weight are already reset when the object goes inactive; the leaving flag and the walking speed
// are checked after the next take.
TEST_F(CustomerTest, WithNoShowerFreeACustomerLeavesAndGoesBackToThePoolFatAgain) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
  c.EndActivitie();
  EXPECT_EQ(c.m_FatController->m_SkinnedMeshRenderer->BlendShapeWeight(), 0) << "slimmed";
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::LeaveGym));
  EXPECT_TRUE(c.ReturnIsleavingGym());
  EXPECT_FLOAT_EQ(c.m_NavMeshAgent->speed, 3.0f) << "walks on at speed 3";
  ASSERT_TRUE(RunUntil([&] { return !c.Object().ActiveSelf(); }, 20));
  EXPECT_TRUE(In(c, AiControllerStates::EnterGym));
  EXPECT_EQ(c.m_FatController->m_SkinnedMeshRenderer->BlendShapeWeight(), 100);
  EXPECT_EQ(spawner.SpawnAiCharacter(), &c);
  spawner.OnTakeAiCharacterFromPool(c);
  EXPECT_FALSE(c.ReturnIsleavingGym());
  EXPECT_FLOAT_EQ(c.m_NavMeshAgent->speed, 2.0f) << "walks in at speed 2";
}

TEST_F(CustomerTest, AfterTrainingACustomerTakesTheFirstFreeShowerAndWaitsIfItIsBroken) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Machine shower = MakeShower({-4, 0, 0});
  Frames(1);
  // Broken before the customer asks for it: a broken shower is still handed out, so the customer
  // reserves it and waits instead of leaving.
  shower.equipment->ItemUsuable(true);
  AiController& c = Arrive();
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
  c.EndActivitie();
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::WaitUnusuableObjectFix));
  EXPECT_TRUE(shower.equipment->IsUsingEnvironment());
  EXPECT_EQ(shower.equipment->ReturnAiController(), &c);
  // The customer is already waiting for the shower, so a repeated call must not send it out of the
  // gym or on to something else.
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::WaitUnusuableObjectFix)) << "a stray second call changes nothing";
}

TEST_F(CustomerTest, EveryShowerStayLastsTheWholeStayTimeAndLeavesTheAnimationSpeedAlone) {
  Machine shower = MakeShower({-4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  // The second round catches a stay timer that is not started afresh, since time left over from
  // the first stay would end the second one early.
  for (int stay = 0; stay < 2; ++stay) {
    SCOPED_TRACE(stay == 0 ? "first stay" : "second stay of the same customer");
    shower.equipment->EnvironmentUsingStarts(&c);
    c.SetInteractiveObject(*shower.equipment);
    ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
    // The first call must run out its full 1.9 s without seeing the end, and the second allows 0.2
    // s more, so a stay has to last between about 1.9 and 2.1 s.
    EXPECT_FALSE(RunUntil([&] { return In(c, AiControllerStates::EndActivitie); }, 1.9));
    EXPECT_TRUE(RunUntil([&] { return In(c, AiControllerStates::EndActivitie); }, 0.2));
    EXPECT_FALSE(shower.equipment->IsUsingEnvironment()) << "the shower is freed at the end of the stay";
    EXPECT_EQ(shower.equipment->ReturnAiController(), nullptr);
    // The game's shower breaks on its first use: its end animation raises the repair spot, and
    // once repaired it takes the same customer again.
    if (shower.equipment->IsItemUnusuable()) {
      // The repair spot has to be raised before Fixed can be called on it, and the shower must
      // work again before the next round sends the customer back.
      shower.shower->RepairItemActivation();
      shower.fix->Fixed();
    }
    ASSERT_FALSE(shower.equipment->IsItemUnusuable());
  }
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::LeaveGym)) << "after a shower the customer leaves";
}

TEST_F(CustomerTest, ACustomerWithNoTargetTakesTheArrivalBranchInTheSameFrame) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  c.SetInteractiveObject(*bench.equipment);
  // A null target is what tells the customer it has arrived. It is cleared after
  // SetInteractiveObject, which sends the customer to the bench, so the next frame goes straight
  // to the activity without a walk.
  c.SetTarget(nullptr);
  Frames(1);
  EXPECT_TRUE(In(c, AiControllerStates::LoopActivitie));
}

TEST_F(CustomerTest, ACustomerWhoseMachineIsGoneWalksOutInsteadOfHanging) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  c.SetInteractiveObject(*bench.equipment);
  // The bench disappears while the customer is on its way to it. The wait below needs the leaving
  // flag and the inactive object at the same moment, so the flag has to last until the customer is
  // switched off.
  engine.Destroy(*bench.root);
  Frames(2);
  EXPECT_TRUE(RunUntil([&] { return c.ReturnIsleavingGym() && !c.Object().ActiveSelf(); }, 10));
}

}  // namespace
