/*
 * Checks how the trainer finds a running training, claims it, walks there and speeds it up. A
 * started training waits for a claim; on arrival the trainer adds its own speed to the area's, and
 * takes it off again when the training ends, before looking for the next. The helpers mirror this:
 * hire, start a training, then step until the trainer helps. Much of the checking is arithmetic on
 * the area's speed, which has to return to its base value whoever has helped and whenever they
 * left.
 */
#include <gtest/gtest.h>

#include "customers/TrainingArea.h"
#include "customers/TrainingAreaManager.h"
#include "staff/TrainerAiController.h"
#include "staff/WalkerFixture.h"

namespace {

// Two benches' training areas on either side of the floor and the trainer's home in a corner.
class TrainerTest : public WalkerFixture {
 protected:
  static constexpr glm::vec3 kHome{-6, 0, -6};

  TrainerTest() {
    areaA = &Area("BenchA", {4, 0, 0});
    areaB = &Area("BenchB", {-4, 0, 4});
    // The values are speeds added to an area's own, one for each level, so a level 1 trainer
    // brings an area to its base plus 0.1.
    trainer = &Worker<TrainerAiController>(&StaffPrefabs::Trainer, "trainer", kHome, ThreeLevels(0.1f, 0.2f, 0.3f));
  }

  // The training area of the game's bench at a place, its trainings 3 s of work.
  TrainingArea& Area(const std::string& name, glm::vec3 at) {
    TrainingArea& area = AreaOf(Machine(name, at));
    area.m_MaxTrainingTime = 3;
    return area;
  }
  // The upgrade does the hiring: a trainer that has just been placed stays hidden and takes no
  // training.
  void Hire() {
    engine.Place(trainer->Object());
    Steps(1);
    trainer->Upgrade();
  }
  // Steps until the trainer helps, or gives up after the time.
  bool WalkUntilHelping(double seconds) {
    // The check comes before the step, so help already under way returns at once; the check after
    // the loop catches an arrival in the last frame.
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
  // The claim is made in the first frame, long before the trainer arrives, and it holds one area
  // at a time, so B stays unclaimed.
  EXPECT_TRUE(areaA->IsNeededAiTrainer());
  EXPECT_FALSE(areaB->IsNeededAiTrainer());
  ASSERT_TRUE(WalkUntilHelping(10));
  EXPECT_LT(FromNearest(trainer->GetTransform().Position(), areaA->m_AiTrainerMovePositions), 0.1f);
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);
  EXPECT_NEAR(areaA->ReturnTrainingAnimationSpeed(), 1 + trainer->m_TrainingCostumerAnimationSpeed, 1e-5f);
  EXPECT_TRUE(animator->GetBool("Training"));
  // B runs on at its base speed meanwhile, so it is still going when the trainer comes free.
  EXPECT_NEAR(areaB->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed, 1e-6f);

  // A ends (its time at 0.15 a second runs out first); the trainer moves on to B.
  for (int i = 0; i < 2000 && areaA->Object().ActiveSelf(); ++i) Steps(1);
  ASSERT_FALSE(areaA->Object().ActiveSelf());
  Steps(2);  // one frame to let go, the next to look again
  EXPECT_FALSE(areaA->IsNeededAiTrainer());
  EXPECT_FALSE(animator->GetBool("Training"));
  EXPECT_TRUE(areaB->IsNeededAiTrainer());
  ASSERT_TRUE(WalkUntilHelping(10));
  EXPECT_LT(FromNearest(trainer->GetTransform().Position(), areaB->m_AiTrainerMovePositions), 0.1f);
  EXPECT_NEAR(areaB->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);
}

TEST_F(TrainerTest, ATrainingThatEndsBeforeTheTrainerArrivesIsLetGoWithoutTakingSpeedOff) {
  Hire();
  areaA->StartTraining();
  // Three frames are enough to claim the area and set off, but not to arrive, so no speed has been
  // added yet.
  Steps(3);
  ASSERT_EQ(trainer->ReturnState(), AiTrainerStates::GoIntoTrainingLocation);
  areaA->EndTraining();
  StepSeconds(1);
  EXPECT_FALSE(areaA->IsNeededAiTrainer());
  EXPECT_EQ(trainer->ReturnState(), AiTrainerStates::FindEmptyTrainingArea);
  // Taking off the trainer's 0.1 here would remove speed that was not given, and slow the area's
  // next training.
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
  // The same pair of values as in the increase, so the player's share comes out whole and the
  // trainer's 0.1 stays.
  areaA->DicreaseSpeed(0.3f, 1);  // the player walks off
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed + 0.1f, 1e-5f);

  // Raised while helping, the trainer takes its new speed off when the training ends.
  trainer->Upgrade();
  EXPECT_NEAR(trainer->ReturnTrainingSpeed(), 0.2f, 1e-6f);
  for (int i = 0; i < 3000 && areaA->Object().ActiveSelf(); ++i) Steps(1);
  Steps(1);
  // Taking 0.2 off an area that got 0.1 on arrival would leave it 0.1 under its base, so this also
  // tests the lower limit.
  EXPECT_NEAR(areaA->ReturnTrainingSpeed(), TrainingArea::kBaseSpeed, 1e-6f);
  EXPECT_NEAR(areaA->ReturnTrainingAnimationSpeed(), 1, 1e-6f);
}

TEST_F(TrainerTest, IdleTheTrainerWalksBackToWhereItStoodWhenTheSceneWasMade) {
  engine.Place(trainer->Object());
  Steps(1);
  trainer->GetTransform().SetPosition({6, 0, 6});  // hidden, it was moved away meanwhile
  trainer->Upgrade();
  // Home is fixed when the trainer is made, so neither the later move nor the place where it is
  // hired changes it.
  EXPECT_LT(Flat(trainer->ReturnDefaultMovePosition(), kHome), 1e-4f);
  // The way home is about 17 units, so the walk has to average a little over 2 units a second to
  // be done in time.
  StepSeconds(8);
  EXPECT_LT(Flat(trainer->GetTransform().Position(), kHome), 0.2f);
}

TEST_F(TrainerTest, EachStepIsSavedAndARestoredTrainerComesBackAtItsLevel) {
  Hire();
  EXPECT_EQ(Record("trainer"), WorkerRecord("TrainerAiController", 1, true));
  trainer->Upgrade();
  EXPECT_EQ(Record("trainer"), WorkerRecord("TrainerAiController", 2, true));
  // The stats are indexed from 0, so level 2 uses entry 1.
  EXPECT_EQ(body->mesh, trainer->m_WorkerStat->m_WorkerStats[1].m_MeshWorker);
  // `trainer` is not used after this. The saved record is still read below, and the new trainer
  // takes over the same identifier.
  engine.Destroy(trainer->Object());
  Steps(1);

  auto& again = Worker<TrainerAiController>(&StaffPrefabs::Trainer, "trainer", kHome, ThreeLevels(0.1f, 0.2f, 0.3f));
  SceneObject& t = again.Object();
  // The record goes in before the trainer is placed, so it starts out hired and visible without an
  // upgrade, and its speed of 0.2 follows from the restored level 2.
  Restore(t, Record("trainer"));
  engine.Place(t);
  Steps(1);
  EXPECT_TRUE(t.ActiveSelf());
  EXPECT_EQ(again.ReturnLevelWorker(), 2);
  EXPECT_NEAR(again.ReturnTrainingSpeed(), 0.2f, 1e-6f);
}

}  // namespace
