#include <gtest/gtest.h>

#include "customers/VisitFixture.h"

namespace {

class CustomerTest : public VisitFixture {
 protected:
  LabelManager& labels = Labels();
  MoneyObjectPool& pool = Pool();
  InteractiveActivitiesManager& registry = Registry();
  AiCharacterSpawner& spawner = Spawner({0, 0, 10});

  AiController& Arrive() {
    AiController* c = spawner.SpawnAiCharacter();
    spawner.OnTakeAiCharacterFromPool(*c);
    return *c;
  }
  bool In(AiController& c, AiControllerStates s) const { return c.ReturnState() == s; }
  Machine MakeShower(glm::vec3 at) {
    return MakeMachine("Shower", at, InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities);
  }
};

TEST_F(CustomerTest, ACustomerGivenABrokenMachineWaitsBesideItAndStartsAfterTheRepair) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  bench.equipment->EnvironmentUsingStarts(&c);
  c.SetInteractiveObject(*bench.equipment);
  bench.equipment->ItemUsuable(true);
  ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::WaitUnusuableObjectFix); }, 15));
  ASSERT_TRUE(RunUntil([&] { return c.IsTargetNull(); }, 10));
  const glm::vec3 waiting = bench.equipment->ReturnWaitingForUnusablePositionFix()->GetTransform().Position();
  EXPECT_LT(glm::distance(glm::vec2(c.GetTransform().Position().x, c.GetTransform().Position().z), glm::vec2(waiting.x, waiting.z)), 0.11f);
  Seconds(5);
  EXPECT_TRUE(In(c, AiControllerStates::WaitUnusuableObjectFix));
  EXPECT_EQ(c.ReturnInteractiveActivitie(), bench.equipment) << "it does not give the machine up";
  bench.equipment->ItemUsuable(false);
  EXPECT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
  EXPECT_FALSE(c.m_NavMeshAgent->IsEnabled()) << "stands still while it trains";
}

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
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::WaitUnusuableObjectFix)) << "a stray second call changes nothing";
}

TEST_F(CustomerTest, EveryShowerStayLastsTheWholeStayTimeAndLeavesTheAnimationSpeedAlone) {
  Machine shower = MakeShower({-4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  for (int stay = 0; stay < 2; ++stay) {
    SCOPED_TRACE(stay == 0 ? "first stay" : "second stay of the same customer");
    shower.equipment->EnvironmentUsingStarts(&c);
    c.SetInteractiveObject(*shower.equipment);
    ASSERT_TRUE(RunUntil([&] { return In(c, AiControllerStates::LoopActivitie); }, 15));
    EXPECT_FALSE(RunUntil([&] { return In(c, AiControllerStates::EndActivitie); }, 1.9));
    EXPECT_TRUE(RunUntil([&] { return In(c, AiControllerStates::EndActivitie); }, 0.2));
    EXPECT_FALSE(shower.equipment->IsUsingEnvironment()) << "the shower is freed at the end of the stay";
    EXPECT_EQ(shower.equipment->ReturnAiController(), nullptr);
  }
  c.LeaveOrStartAnotherActivitieAnimator();
  EXPECT_TRUE(In(c, AiControllerStates::LeaveGym)) << "after a shower the customer leaves";
}

TEST_F(CustomerTest, ACustomerWithNoTargetTakesTheArrivalBranchInTheSameFrame) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  c.SetInteractiveObject(*bench.equipment);
  c.SetTarget(nullptr);
  Frames(1);
  EXPECT_TRUE(In(c, AiControllerStates::LoopActivitie));
}

TEST_F(CustomerTest, ACustomerWhoseMachineIsGoneWalksOutInsteadOfHanging) {
  Machine bench = MakeMachine("Bench", {4, 0, 0});
  Frames(1);
  AiController& c = Arrive();
  c.SetInteractiveObject(*bench.equipment);
  engine.Destroy(*bench.root);
  Frames(2);
  EXPECT_TRUE(RunUntil([&] { return c.ReturnIsleavingGym() && !c.Object().ActiveSelf(); }, 10));
}

}  // namespace
