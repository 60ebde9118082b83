#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "customers/ClientTrainer.h"
#include "core/GameManager.h"
#include "customers/VisitFixture.h"

namespace {

class TrainingTest : public VisitFixture {
 protected:
  TrainingTest() { ProcessState::Reset(); }
  LabelManager& labels = Labels();
  MoneyObjectPool& pool = Pool();
  InteractiveActivitiesManager& registry = Registry();
  TrainingAreaManager& running = *registry.GetComponent<TrainingAreaManager>();
  Machine bench = MakeMachine("Bench", {0, 0, 0});

  ClientTrainer& Player(glm::vec3 at) {
    SceneObject& o = PlayerObject(at);
    auto& t = o.AddComponent<ClientTrainer>();
    t.m_ClientTrainingSpeed = 0.15f;
    t.m_ClientAnimationTrainingSpeed = 1;
    engine.Place(o);
    return t;
  }
  bool Running() const { return bench.area->Object().ActiveSelf(); }
  TrainingLabel& Whistle() const { return *bench.area->ReturnLabel()->GetComponent<TrainingLabel>(); }
  Image& Icon() const { return *Whistle().m_IconSpriteRendrer; }
  static constexpr glm::vec3 kZone{0, 0, 1.5f};
  static constexpr glm::vec3 kAway{10, 0, 10};
};

TEST_F(TrainingTest, AloneATrainingTakesSixtySecondsAndShowsItsBar) {
  bench.bench->AcivateTrainingArea();
  EXPECT_TRUE(Running());
  EXPECT_EQ(running.ReturnTrainingAreas().size(), 1u);
  auto* bar = bench.area->ReturnLabel()->GetComponent<CostumerServiceTimer>();
  Seconds(30);
  EXPECT_NEAR(bar->ReturnFillAmount(), 0.5f, 0.01f);
  EXPECT_TRUE(bar->Object().ActiveSelf());
  Seconds(29.8);
  EXPECT_TRUE(Running());
  Seconds(0.4);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(bar->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingTime(), 0);
  EXPECT_TRUE(bench.area->IsFirstClientEndTraining());
  EXPECT_TRUE(running.ReturnTrainingAreas().empty());
}

TEST_F(TrainingTest, WithThePlayerHelpingTheZoneEndsTheTrainingAtThePlayersNextStep) {
  ClientTrainer& player = Player(kZone);
  bench.bench->AcivateTrainingArea();
  Frames(5);
  EXPECT_TRUE(player.IsAddingSpeed());
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.2f);
  EXPECT_EQ(Icon().sprite, Whistle().m_WhistleSprite);
  const int asked = Orvale::interstitialRequests;
  EXPECT_TRUE(RunUntil([&] { return !Running(); }, 15.2));
  EXPECT_FALSE(player.IsAddingSpeed());
  EXPECT_EQ(Orvale::interstitialRequests, asked);
  Seconds(1.1);
  EXPECT_EQ(Orvale::interstitialRequests, asked + 1) << "asked a second after the coached training";
  EXPECT_FALSE(bench.area->IsPlayerTrainerCome());
  EXPECT_EQ(bench.tips->ReturnMoneyList().size() >= 2, true) << "a coached customer always tips";
}

TEST_F(TrainingTest, APlayerWhoWalksOutKeepsTheProgressAndTheWhistleGoes) {
  ClientTrainer& player = Player(kZone);
  bench.bench->AcivateTrainingArea();
  Seconds(5);
  player.GetTransform().SetPosition(kAway);
  Frames(3);
  const float progress = bench.area->ReturnTrainingTime();
  EXPECT_NEAR(progress, 1.0f, 0.03f);
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.05f);
  EXPECT_EQ(Icon().sprite, Whistle().m_ArmSprite);
  EXPECT_GT(bench.area->ReturnTrainingTime(), progress - 1e-6f);
}

TEST_F(TrainingTest, TheTrainerAndThePlayerAddUpAndEitherOneKeepsTheWhistle) {
  bench.bench->AcivateTrainingArea();
  ASSERT_EQ(running.ReturnTrainingArea(), bench.area);
  bench.area->AiTrainerHelpsTraining();
  bench.area->IncreaseSpeed(0.1f, 1);
  EXPECT_EQ(running.ReturnTrainingArea(), nullptr) << "taken by the trainer";
  ClientTrainer& player = Player(kZone);
  Frames(5);
  EXPECT_NEAR(bench.area->ReturnTrainingSpeed(), 0.3f, 1e-5f);
  EXPECT_EQ(Whistle().ReturnIndex(), 3);
  player.GetTransform().SetPosition(kAway);
  Frames(3);
  EXPECT_NEAR(bench.area->ReturnTrainingSpeed(), 0.15f, 1e-5f);
  EXPECT_EQ(Icon().sprite, Whistle().m_WhistleSprite);
  bench.area->DicreaseSpeed(0.1f, 1);
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.05f);
  EXPECT_EQ(Icon().sprite, Whistle().m_ArmSprite);
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingAnimationSpeed(), 1) << "never below the unhelped loop speed";
}

TEST_F(TrainingTest, UncoachedCustomersTipAboutOneInFiveAndCoachedOnesAtTheirCoachsSpot) {
  bench.area->m_MaxTrainingTime = 0.01f;
  bench.tips->m_MaxSpawnMoney = 100000;
  int tipped = 0;
  const int trainings = 300;
  for (int i = 0; i < trainings; ++i) {
    const size_t before = bench.tips->ReturnMoneyList().size();
    bench.bench->AcivateTrainingArea();
    ASSERT_TRUE(RunUntil([&] { return !Running(); }, 1));
    tipped += bench.tips->ReturnMoneyList().size() > before;
  }
  EXPECT_GT(tipped, trainings / 10);
  EXPECT_LT(tipped, trainings * 3 / 10);

  // The trainer's training always tips, round the trainer's spot.
  const size_t before = bench.tips->ReturnMoneyList().size();
  bench.bench->AcivateTrainingArea();
  bench.area->AiTrainerHelpsTraining();
  ASSERT_TRUE(RunUntil([&] { return !Running(); }, 1));
  Seconds(1);
  ASSERT_GT(bench.tips->ReturnMoneyList().size(), before);
  const glm::vec3 trainerSpot = bench.tips->m_TrainerMoneySpawnPosition->GetTransform().Position();
  EXPECT_LT(glm::distance(bench.tips->ReturnMoneyList().back()->GetTransform().Position(), trainerSpot), 1.6f);
}

TEST_F(TrainingTest, TheLabelPulsesFasterWithEachCoachAndSettlesWhenTheyLeave) {
  bench.bench->AcivateTrainingArea();
  TrainingLabel& label = Whistle();
  const glm::vec3 base = label.ReturnScale();
  label.IncreaseWhistleAnimationSpeed();
  EXPECT_NEAR(label.ReturnTime(), 0.13f, 1e-5f);
  label.IncreaseWhistleAnimationSpeed();
  EXPECT_NEAR(label.ReturnTime(), 0.06f, 1e-5f);
  EXPECT_NEAR(label.ReturnScale().x, base.x * 1.2f, 1e-5f);
  label.IncreaseWhistleAnimationSpeed();  // a third coach: the pulse stays a real pulse
  Seconds(1);
  label.DisableWhislteShow();
  Seconds(1);
  EXPECT_NEAR(label.GetTransform().LocalScale().x, base.x, 1e-5f);
  EXPECT_FLOAT_EQ(label.ReturnTime(), 0.2f);
}

}  // namespace
