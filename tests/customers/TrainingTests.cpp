/*
 * Runs trainings on one bench and checks how coaching changes their speed, label and tips.
 * Starting a training switches the zone's object on; progress then grows by the current speed
 * until the limit ends it and switches the object off. Unhelped speed is 0.05 per second, the
 * player adds 0.15 and the trainer here 0.1, so a full progress of 3 takes 60 s alone and 15 s
 * with the player. The fixture puts the labels, pool and registry in play before the bench.
 */
#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "customers/ClientTrainer.h"
#include "core/GameManager.h"
#include "customers/VisitFixture.h"

namespace {

class TrainingTest : public VisitFixture {
 protected:
  // A fresh process before the gym's objects are made: they listen to class-wide events the reset clears.
  struct FreshProcess {
    // Members are built in declaration order, so this one has to stay first in the class; moved
    // below the others, its reset would drop the listeners they had just added.
    FreshProcess() { ProcessState::Reset(); }
  } fresh;
  LabelManager& labels = Labels();
  MoneyObjectPool& pool = Pool();
  InteractiveActivitiesManager& registry = Registry();
  TrainingAreaManager& running = *registry.GetComponent<TrainingAreaManager>();
  Machine bench = MakeMachine("Bench", {0, 0, 0});

  ClientTrainer& Player(glm::vec3 at) {
    SceneObject& o = PlayerObject(at);
    engine.Place(o);
    return *o.GetComponent<ClientTrainer>();
  }
  bool Running() const { return bench.area->Object().ActiveSelf(); }
  // Needs an area that holds a label, since both pointers are followed unchecked; the tests call
  // it with a training started.
  TrainingLabel& Whistle() const { return *bench.area->ReturnLabel()->GetComponent<TrainingLabel>(); }
  Image& Icon() const { return *Whistle().m_IconSpriteRendrer; }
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
  // At 59.8 s progress is 2.99 of 3, and the next 0.4 s carry it past the end, which pins the
  // duration to within 0.2 s.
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
  ClientTrainer& player = Player(bench.TrainingZone());
  bench.bench->AcivateTrainingArea();
  Frames(5);
  EXPECT_TRUE(player.IsAddingSpeed());
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.2f);
  EXPECT_EQ(Icon().sprite, Whistle().m_WhistleSprite);
  const int asked = Orvale::interstitialRequests;
  // 3 / 0.2 = 15 s, with 0.2 s to spare; a training that missed the player's help would still be
  // running.
  EXPECT_TRUE(RunUntil([&] { return !Running(); }, 15.2));
  EXPECT_FALSE(player.IsAddingSpeed());
  // The player walks off before the tips land, or it would pick them up where it stands.
  player.GetTransform().SetPosition(kAway);
  EXPECT_EQ(Orvale::interstitialRequests, asked);
  Seconds(1.1);
  EXPECT_EQ(Orvale::interstitialRequests, asked + 1) << "asked a second after the coached training";
  EXPECT_FALSE(bench.area->IsPlayerTrainerCome());
  // A coached customer always tips: two or three bundles of 1 to 3 coins, in front of the player's
  // tip spot (up to 1 to either side, up to 1 towards the machine).
  auto& tips = bench.tips->ReturnMoneyList();
  EXPECT_GE(tips.size(), 2u);
  EXPECT_LE(tips.size(), 3u);
  const glm::vec3 spot = bench.tips->m_PlayerMoneySpawnPosition->GetTransform().Position();
  for (auto& m : tips) {
    const glm::vec3 at = m->GetTransform().Position();
    EXPECT_LE(std::abs(at.x - spot.x), 1.0f);
    // The machine lies towards negative z from the spot, so the allowed offset runs from -1 to 0,
    // with a small tolerance for rounding.
    EXPECT_LE(at.z - spot.z, 1e-4f);
    EXPECT_GE(at.z - spot.z, -1.0f - 1e-4f);
    EXPECT_GE(m->ReturnMoneyValue(), 1);
    EXPECT_LE(m->ReturnMoneyValue(), 3);
  }
}

// The interstitial after a coached training follows the game's gate: ads on and the level reached.
TEST_F(TrainingTest, TheInterstitialAfterACoachedTrainingNeedsAdsOnAndTheLevel) {
  // Expected requests with one object unlocked: ads on and level 1 needed gives 1, ads off gives
  // 0, and level 2 needed gives 0 because it is not reached.
  struct Case {
    bool adsOff;
    int fromLevel;
    int asked;
  } cases[] = {{false, 1, 1}, {true, 1, 0}, {false, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ads off " << c.adsOff << ", from level " << c.fromLevel);
    GameManager::m_IsAdShowDisable = c.adsOff;
    GameManager::m_HowMuchObjectUnlocked = 1;
    Orvale::remoteConfig.InterstitialFromLevel = c.fromLevel;
    ClientTrainer& player = Player(bench.TrainingZone());
    bench.bench->AcivateTrainingArea();
    const int asked = Orvale::interstitialRequests;
    ASSERT_TRUE(RunUntil([&] { return !Running(); }, 20));
    Seconds(1.1);
    EXPECT_EQ(Orvale::interstitialRequests - asked, c.asked);
    // The next round makes its own player in the same zone, where a leftover one could coach as
    // well.
    engine.Destroy(player.Object());
    Frames(2);
  }
  GameManager::ResetProcessState();
}

TEST_F(TrainingTest, APlayerWhoWalksOutKeepsTheProgressAndTheWhistleGoes) {
  ClientTrainer& player = Player(bench.TrainingZone());
  bench.bench->AcivateTrainingArea();
  Seconds(5);
  player.GetTransform().SetPosition(kAway);
  // The zone needs a few frames to notice that the player has gone; the little progress they add
  // is covered by the 0.03 tolerance.
  Frames(3);
  const float progress = bench.area->ReturnTrainingTime();
  EXPECT_NEAR(progress, 1.0f, 0.03f) << "5 s at 0.2 per second";
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.05f);
  EXPECT_EQ(Icon().sprite, Whistle().m_ArmSprite);
  Seconds(4);
  EXPECT_NEAR(bench.area->ReturnTrainingTime(), progress + 0.2f, 0.01f) << "goes on from there, alone at 0.05 per second";
}

TEST_F(TrainingTest, TheTrainerAndThePlayerAddUpAndEitherOneKeepsTheWhistle) {
  bench.bench->AcivateTrainingArea();
  ASSERT_EQ(running.ReturnTrainingArea(), bench.area);
  bench.area->AiTrainerHelpsTraining();
  // The speed is a separate call from the trainer's claim on the area: 0.05 + 0.1 = 0.15, and the
  // player's 0.15 then makes 0.3.
  bench.area->IncreaseSpeed(0.1f, 1);
  EXPECT_EQ(running.ReturnTrainingArea(), nullptr) << "taken by the trainer";
  ClientTrainer& player = Player(bench.TrainingZone());
  Frames(5);
  EXPECT_NEAR(bench.area->ReturnTrainingSpeed(), 0.3f, 1e-5f);
  EXPECT_EQ(Whistle().ReturnIndex(), 3);
  player.GetTransform().SetPosition(kAway);
  Frames(3);
  EXPECT_NEAR(bench.area->ReturnTrainingSpeed(), 0.15f, 1e-5f);
  EXPECT_EQ(Icon().sprite, Whistle().m_WhistleSprite);
  // Takes back the same amounts that IncreaseSpeed added, 0.15 - 0.1 = 0.05; with no helper left
  // the whistle gives way to the arm.
  bench.area->DicreaseSpeed(0.1f, 1);
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingSpeed(), 0.05f);
  EXPECT_EQ(Icon().sprite, Whistle().m_ArmSprite);
  EXPECT_FLOAT_EQ(bench.area->ReturnTrainingAnimationSpeed(), 1) << "never below the unhelped loop speed";
}

TEST_F(TrainingTest, UncoachedCustomersTipAboutOneInFiveAndCoachedOnesAtTheirCoachsSpot) {
  // At 0.05 per second a limit of 0.01 is reached in 0.2 s, which keeps 300 trainings short and
  // inside the 1 s allowed for a run.
  bench.area->m_MaxTrainingTime = 0.01f;
  bench.tips->m_MaxSpawnMoney = 100000;
  int tipped = 0;
  const int trainings = 300;
  for (int i = 0; i < trainings; ++i) {
    const size_t before = bench.tips->ReturnMoneyList().size();
    bench.bench->AcivateTrainingArea();
    ASSERT_TRUE(RunUntil([&] { return !Running(); }, 1));
    // Adds 1 for a training that left money, however many bundles it left; one in five of 300 is
    // about 60, well between the bounds of 30 and 90.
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
  // The first two calls take 0.07 off the pulse time, 0.2 to 0.13 to 0.06; a third equal step
  // would reach -0.01, so the label has to stop short of it.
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
