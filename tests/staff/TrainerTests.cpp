#include <gtest/gtest.h>

#include "customers/TrainingArea.h"
#include "customers/TrainingAreaManager.h"
#include "staff/TrainerAiController.h"
#include "staff/WalkerFixture.h"

namespace {

// Two machines' training areas on either side of the floor and the trainer's home in a corner.
class TrainerTest : public WalkerFixture {
 protected:
  static constexpr glm::vec3 kHome{-6, 0, -6};

  TrainerTest() {
    Make("Trainings").AddComponent<TrainingAreaManager>();
    areaA = &Area("AreaA", {4, 0, 0});
    areaB = &Area("AreaB", {-4, 0, 4});
    SceneObject& t = WalkerBody("trainer", kHome);
    trainer = &t.AddComponent<TrainerAiController>();
    trainer->m_SavingWrapper = wrapper;
    trainer->m_Animator = animator;
    trainer->m_AiMover = mover;
    trainer->m_MeshRender = body;
    trainer->m_WorkerStat = ThreeLevels(0.1f, 0.2f, 0.3f);
    trainer->m_TrainingCostumerAnimationSpeed = 0.5f;
  }

  TrainingArea& Area(const std::string& name, glm::vec3 at) {
    SceneObject& o = scene->CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& area = o.AddComponent<TrainingArea>();
    area.m_MaxTrainingTime = 3;
    area.m_AiTrainerMovePositions = {&Spot(name + "Coach", at + glm::vec3(1, 0, 0), &o)};
    o.SetActive(false);
    engine.Place(o);
    return area;
  }
  void Hire() {
    engine.Place(trainer->Object());
    Steps(1);
    trainer->Upgrade();
  }
  // Steps until the trainer helps, or gives up after the time.
  bool WalkUntilHelping(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (trainer->ReturnState() == AiTrainerStates::StartTraining) return true;
      Steps(1);
    }
    return trainer->ReturnState() == AiTrainerStates::StartTraining;
  }

  TrainingArea* areaA = nullptr;
  TrainingArea* areaB = nullptr;
  TrainerAiController* trainer = nullptr;
};

TEST_F(TrainerTest, UntilHiredItIsHiddenAndTakesNoTraining) {
  engine.Place(trainer->Object());
  areaA->StartTraining();
  StepSeconds(2);
  EXPECT_FALSE(trainer->Object().ActiveSelf());
  EXPECT_FALSE(areaA->IsNeededAiTrainer());
}

TEST_F(TrainerTest, ItTakesTheFirstTrainingStartedAndTheSecondWaitsUntilItIsFree) {
  Hire();
  areaA->StartTraining();
  areaB->StartTraining();
  Steps(1);
  EXPECT_TRUE(areaA->IsNeededAiTrainer());
  EXPECT_FALSE(areaB->IsNeededAiTrainer());
  ASSERT_TRUE(WalkUntilHelping(10));
  EXPECT_LT(Flat(trainer->GetTransform().Position(), {5, 0, 0}), 0.1f);
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);
  EXPECT_NEAR(areaA->ReturnTrainingAnimationSpeed(), 1.5f, 1e-5f);
  EXPECT_TRUE(animator->GetBool("Training"));
  EXPECT_NEAR(areaB->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed, 1e-6f);

  // A ends (its time at 0.15 a second runs out first); the trainer moves on to B.
  for (int i = 0; i < 2000 && areaA->Object().ActiveSelf(); ++i) Steps(1);
  ASSERT_FALSE(areaA->Object().ActiveSelf());
  Steps(2);  // one frame to let go, the next to look again
  EXPECT_FALSE(areaA->IsNeededAiTrainer());
  EXPECT_FALSE(animator->GetBool("Training"));
  EXPECT_TRUE(areaB->IsNeededAiTrainer());
  ASSERT_TRUE(WalkUntilHelping(10));
  EXPECT_LT(Flat(trainer->GetTransform().Position(), {-3, 0, 4}), 0.1f);
  EXPECT_NEAR(areaB->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);
}

TEST_F(TrainerTest, ATrainingThatEndsBeforeTheTrainerArrivesIsLetGoWithoutTakingSpeedOff) {
  Hire();
  areaA->StartTraining();
  Steps(3);
  ASSERT_EQ(trainer->ReturnState(), AiTrainerStates::GoIntoTrainingLocation);
  areaA->EndTraining();
  StepSeconds(1);
  EXPECT_FALSE(areaA->IsNeededAiTrainer());
  EXPECT_EQ(trainer->ReturnState(), AiTrainerStates::FindEmptyTrainingArea);
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed, 1e-6f);
  areaB->StartTraining();
  EXPECT_TRUE(WalkUntilHelping(10)) << "the trainer looks again";
}

TEST_F(TrainerTest, ThePlayersHelpAndTheTrainersStackAndTheAreaNeverDropsBelowItsMinimum) {
  Hire();
  areaA->StartTraining();
  areaA->IncreaseSpeed(0.3f, 1);  // the player coaching
  ASSERT_TRUE(WalkUntilHelping(10));
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.3f + 0.1f, 1e-5f);
  areaA->DicreaseSpeed(0.3f, 1);  // the player walks off
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);

  // Raised while helping, the trainer takes its new speed off when the training ends.
  trainer->Upgrade();
  EXPECT_NEAR(trainer->ReturnTrainingSpeed(), 0.2f, 1e-6f);
  for (int i = 0; i < 3000 && areaA->Object().ActiveSelf(); ++i) Steps(1);
  Steps(1);
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed, 1e-6f);
  EXPECT_NEAR(areaA->ReturnTrainingAnimationSpeed(), 1, 1e-6f);
}

TEST_F(TrainerTest, IdleTheTrainerWalksBackToWhereItStoodWhenTheSceneWasMade) {
  engine.Place(trainer->Object());
  Steps(1);
  trainer->GetTransform().SetPosition({6, 0, 6});  // hidden, it was moved away meanwhile
  trainer->Upgrade();
  EXPECT_LT(Flat(trainer->ReturnDefaultMovePosition(), kHome), 1e-4f);
  StepSeconds(8);
  EXPECT_LT(Flat(trainer->GetTransform().Position(), kHome), 0.2f);
}

TEST_F(TrainerTest, EachStepIsSavedAndARestoredTrainerComesBackAtItsLevel) {
  Hire();
  EXPECT_EQ(Record("trainer"), WorkerRecord("TrainerAiController", 1, true));
  trainer->Upgrade();
  EXPECT_EQ(Record("trainer"), WorkerRecord("TrainerAiController", 2, true));
  EXPECT_EQ(body->mesh, trainer->m_WorkerStat->m_WorkerStats[1].m_MeshWorker);
  engine.Destroy(trainer->Object());
  Steps(1);

  SceneObject& t = WalkerBody("trainer", kHome);
  auto& again = t.AddComponent<TrainerAiController>();
  again.m_SavingWrapper = wrapper;
  again.m_MeshRender = body;
  again.m_WorkerStat = ThreeLevels(0.1f, 0.2f, 0.3f);
  Restore(t, Record("trainer"));
  engine.Place(t);
  Steps(1);
  EXPECT_TRUE(t.ActiveSelf());
  EXPECT_EQ(again.ReturnLevelWorker(), 2);
  EXPECT_NEAR(again.ReturnTrainingSpeed(), 0.2f, 1e-6f);
}

}  // namespace
