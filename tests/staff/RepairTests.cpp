#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "support/BuiltInTexts.h"
#include "customers/VisitFixture.h"
#include "core/GameManager.h"
#include "platform/ui/Widgets.h"
#include "player/Mover.h"
#include "staff/Fixing.h"
#include "staff/FixingWrenchActivation.h"

namespace {

class RepairTest : public VisitFixture {
 protected:
  // A fresh process before the gym's objects are made: they listen to class-wide events the reset clears.
  struct FreshProcess {
    FreshProcess() {
      ProcessState::Reset();
      UseBuiltInTexts();
    }
  } fresh;
  // Members are initialised in the order they are declared, so `fresh` has to stay above these
  // three.
  LabelManager& labels = Labels();
  InteractiveActivitiesManager& registry = Registry();
  FixingAreaManager& broken = *registry.GetComponent<FixingAreaManager>();

  Fixing& Player(glm::vec3 at) {
    SceneObject& o = PlayerObject(at);
    engine.Place(o);
    return *o.GetComponent<Fixing>();
  }
  // Uses the machine as its animation does: a use is counted, then the repair spot is asked for.
  int UsesUntilBroken(Machine& m) {
    for (int use = 1; use <= 10; ++use) {
      // The count has to go up before the repair is asked for, since the asking breaks the machine
      // once the count is high enough. `bench` and `shower` are tested for null because a machine
      // may have just one of them.
      if (m.bench) m.bench->IncreaseUsingCount(), m.bench->RepairItemActivation();
      if (m.shower) m.shower->IncreaseUsingCount(), m.shower->RepairItemActivation();
      if (m.equipment->IsItemUnusuable()) return use;
    }
    // No breakdown in ten uses, well past the four a bench may take; callers assert a positive
    // result so that this shows.
    return -1;
  }
};

TEST_F(RepairTest, MachinesBreakOnTheirThirdOrFourthUseAndShowersOnTheirFirst) {
  // The breaking count is drawn afresh for each machine, so a single bench would show just one of
  // the two outcomes; twenty make a count outside 3 and 4 likely to turn up.
  for (int round = 0; round < 20; ++round) {
    Machine bench = MakeMachine("Bench" + std::to_string(round), {0, 0, float(round * 4)});
    Machine shower = MakeMachine("Shower" + std::to_string(round), {8, 0, float(round * 4)}, InteractiveObjectEnum::Shower,
                                 EnvironmentType::AdditionalActivities);
    const int uses = UsesUntilBroken(bench);
    EXPECT_TRUE(uses == 3 || uses == 4) << uses;
    EXPECT_EQ(UsesUntilBroken(shower), 1);
    EXPECT_TRUE(bench.fix->Object().ActiveSelf());
  }
}

TEST_F(RepairTest, RepairBeforeTheBreakingCountDoesNothing) {
  Machine bench = MakeMachine("Bench", {0, 0, 0});
  bench.bench->IncreaseUsingCount();
  bench.bench->RepairItemActivation();
  EXPECT_FALSE(bench.fix->Object().ActiveSelf());
  // Asking too early leaves the count as it was, so the use still counts towards the breakdown.
  EXPECT_EQ(bench.bench->ReturnHowMuchUsedObject(), 1);
}

TEST_F(RepairTest, ThePlayerRepairsInMaxTimeOverTheSpeedAndTheLabelAndIconFollow) {
  Machine bench = MakeMachine("Bench", {0, 0, 0});
  bench.fix->m_MaxFixingTime = 2.6f;  // 2 s at the player's 1.3
  ASSERT_GT(UsesUntilBroken(bench), 0);
  ASSERT_EQ(broken.ReturnBrokenEnvironment(), bench.fix);
  Label* label = bench.fix->ReturnLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->Object().ActiveSelf());
  EXPECT_TRUE(bench.fix->ReturnFixLabel()->IsBrokenIconShown());
  Fixing& player = Player(bench.RepairSpot());
  Seconds(1);
  // The label says what the spot is for.
  SceneObject* caption = label->Object().Find("Caption/Text");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<Text>()->text, "REPAIR");
  EXPECT_FALSE(bench.fix->ReturnFixLabel()->IsBrokenIconShown()) << "hidden from the first frame of work";
  EXPECT_TRUE(player.m_FixingWrenchActivation->IsWrenchShown());
  player.GetTransform().SetPosition({10, 0, 10});
  Seconds(1);
  EXPECT_FALSE(bench.fix->ReturnFixLabel()->IsBrokenIconShown()) << "stays hidden while the work pauses";
  EXPECT_FALSE(player.m_FixingWrenchActivation->IsWrenchShown());
  EXPECT_NEAR(bench.fix->ReturnFixTime(), 1.3f, 0.05f) << "the work done is kept";
  player.GetTransform().SetPosition(bench.RepairSpot());
  EXPECT_TRUE(RunUntil([&] { return !bench.equipment->IsItemUnusuable(); }, 1.1));
  EXPECT_FALSE(bench.fix->Object().ActiveSelf());
  EXPECT_FALSE(label->Object().ActiveSelf());
  EXPECT_TRUE(bench.fix->ReturnFixLabel()->IsBrokenIconShown()) << "ready for the next breakdown";
  EXPECT_EQ(broken.ReturnBrokenEnvironment(), nullptr);
  EXPECT_FLOAT_EQ(bench.fix->ReturnFixTime(), 0);
  const int asked = Orvale::interstitialRequests;
  Seconds(1.1);
  EXPECT_EQ(Orvale::interstitialRequests, asked + 1) << "the player's repair asks for an interstitial a second later";

  // The next breakdown comes after a freshly drawn count and reuses the label.
  const int uses = UsesUntilBroken(bench);
  EXPECT_TRUE(uses == 3 || uses == 4) << uses;
  EXPECT_EQ(bench.fix->ReturnLabel(), label);
  EXPECT_TRUE(label->Object().ActiveSelf());
}

TEST_F(RepairTest, APlumbersWorkAddsUpButCompletesOnlyWhileThePlayerIsOffTheSpot) {
  Machine bench = MakeMachine("Bench", {0, 0, 0});
  bench.fix->m_MaxFixingTime = 1;
  ASSERT_GT(UsesUntilBroken(bench), 0);
  bench.fix->PlumberComeToFix();
  EXPECT_EQ(broken.ReturnBrokenEnvironment(), nullptr) << "claimed by the plumber";
  bench.fix->IsPlayerFixing(true);
  // Far more work than the spot needs: at this speed and limit 70 frames are enough in the next
  // test. What holds the repair back is therefore the player's flag, not missing work.
  for (int i = 0; i < 120; ++i) bench.fix->Fix(1), Frames(1);
  EXPECT_TRUE(bench.equipment->IsItemUnusuable()) << "the player on the spot completes it, not the plumber";
  bench.fix->IsPlayerFixing(false);
  // With the flag down, a single further step completes the repair, since the work was already
  // full.
  bench.fix->Fix(1);
  EXPECT_FALSE(bench.equipment->IsItemUnusuable());
  EXPECT_FALSE(bench.fix->IsNeededAiPlumber()) << "the claim is cleared";
  bench.fix->Fixed();
  EXPECT_FALSE(bench.equipment->IsItemUnusuable()) << "completing twice changes nothing";
  const int asked = Orvale::interstitialRequests;
  // Twice the one-second delay of a player's repair, so a late request would be seen.
  Seconds(2);
  EXPECT_EQ(Orvale::interstitialRequests, asked) << "never for the plumber's repair";
}

// The player and the plumber may both finish a repair in one frame. The repair is done once: a
// second completion would give the gym a free training place it does not have.
TEST_F(RepairTest, APlayerAndAPlumberFinishingTogetherRepairOnce) {
  Machine bench = MakeMachine("Bench", {0, 0, 0});
  Frames(1);  // in play: its free place is counted
  bench.fix->m_MaxFixingTime = 1;
  ASSERT_GT(UsesUntilBroken(bench), 0);
  // The handlers capture these counters by reference, so they are declared before the
  // subscriptions and outlive them.
  int freed = 0, completions = 0, unregistered = 0;
  auto a = InteractiveEnvironment::OnNotUsableEnvironment.Subscribe([&] { ++freed; });
  auto b = bench.fix->m_DisableFixArea.Subscribe([&] { ++completions; });
  auto c = FixingArea::m_OnDisableObject.Subscribe([&](FixingArea&) { ++unregistered; });
  bench.fix->PlumberComeToFix();
  bench.fix->IsPlayerFixing(true);
  for (int i = 0; i < 70; ++i) bench.fix->Fix(1), Frames(1);
  // The work is full but the repair is not yet completed, because the player's flag is still up;
  // this is the state in which both could complete it.
  ASSERT_TRUE(bench.fix->IsFixed());
  bench.fix->Fixed();  // the player's step completes it
  bench.fix->IsPlayerFixing(false);
  bench.fix->Fix(1);   // and the plumber's step of the same frame comes after
  bench.fix->Fixed();
  EXPECT_EQ(freed, 1) << "one training place back";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(unregistered, 1);
  // The plumber's late step came after completion, so any work it added would show here and give
  // the next breakdown a head start.
  EXPECT_FLOAT_EQ(bench.fix->ReturnFixTime(), 0) << "no work on a spot that is not broken";
  EXPECT_FALSE(bench.equipment->IsItemUnusuable());
}

TEST_F(RepairTest, ThePlayersRepairAsksForAnInterstitialOnlyWithAdsOnAndTheLevelReached) {
  struct Case {
    bool adsOff;
    int fromLevel;
    // With 2 objects unlocked, the first row is past its level of 1 and asks; the second is the
    // same with ads off; the third wants 3 and stays silent.
    int asked;
  } cases[] = {{false, 1, 1}, {true, 1, 0}, {false, 3, 0}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ads off " << c.adsOff << ", from level " << c.fromLevel);
    GameManager::m_IsAdShowDisable = c.adsOff;
    GameManager::m_HowMuchObjectUnlocked = 2;
    Orvale::remoteConfig.InterstitialFromLevel = c.fromLevel;
    Machine bench = MakeMachine("Bench", {0, 0, z});
    // 0.5 s of work at the player's 1.3 takes about 0.4 s, well inside the 2 s allowed below.
    bench.fix->m_MaxFixingTime = 0.5f;
    ASSERT_GT(UsesUntilBroken(bench), 0);
    Fixing& player = Player(bench.RepairSpot());
    z += 6;  // each machine apart, all of them on the floor
    const int asked = Orvale::interstitialRequests;
    ASSERT_TRUE(RunUntil([&] { return !bench.equipment->IsItemUnusuable(); }, 2));
    Seconds(1.1);
    EXPECT_EQ(Orvale::interstitialRequests - asked, c.asked);
    // Each case makes its own player, so the old one goes before the next machine breaks.
    engine.Destroy(player.Object());
    Frames(1);
  }
  // The ad switch and unlock count are class-wide and would otherwise carry over past this test.
  GameManager::ResetProcessState();
}

TEST_F(RepairTest, BrokenSpotsAreListedInTheOrderTheyBroke) {
  Machine a = MakeMachine("A", {0, 0, 0}), b = MakeMachine("B", {0, 0, 6});
  UsesUntilBroken(b);
  UsesUntilBroken(a);
  ASSERT_EQ(broken.ReturnFixigAreas().size(), 2u);
  EXPECT_EQ(broken.ReturnBrokenEnvironment(), b.fix);
  // A claim makes the manager pass over B when asked for work, but B stays in the list, which is
  // why the size below is still two.
  b.fix->PlumberComeToFix();
  EXPECT_EQ(broken.ReturnBrokenEnvironment(), a.fix);
  b.fix->ActivateFixingArea();
  EXPECT_EQ(broken.ReturnFixigAreas().size(), 2u) << "a spot already broken is not listed twice";
}

}  // namespace
