/*
 * Checks how the plumber finds, claims, walks to and finishes repairs, frame by frame. A broken
 * spot becomes active and waits for a claim; the plumber takes it, goes to one of its standing
 * positions and adds work until the spot turns inactive. The helpers follow that path: hire,
 * break, walk until fixing, then count frames to the repair. Hiring has to come before a walk is
 * awaited, because an unhired plumber stays hidden and claims nothing.
 */
#include <gtest/gtest.h>

#include "customers/InteractiveEnvironment.h"
#include "staff/Fixing.h"
#include "staff/FixingArea.h"
#include "staff/FixingAreaManager.h"
#include "staff/PlumberAiController.h"
#include "staff/WalkerFixture.h"

namespace {

// Two machines with repair spots (2 s of work each at speed 1) and the plumber's home in a corner.
class PlumberTest : public WalkerFixture {
 protected:
  static constexpr glm::vec3 kHome{-6, 0, -6};

  PlumberTest() {
    spotA = &RepairSpot("BenchA", {4, 0, 0});
    spotB = &RepairSpot("BenchB", {-4, 0, 4});
    // The three values are work speeds: 2 s of work takes 2, 1 and 0.5 s, which at 0.02 s a frame
    // gives the 100, 50 and 25 frames expected by the speed test.
    plumber = &Worker<PlumberAiController>(&StaffPrefabs::Plumber, "plumber", kHome, ThreeLevels(1, 2, 4));
  }

  // The repair spot of the game's bench at a place, 2 s of work at speed 1.
  FixingArea& RepairSpot(const std::string& name, glm::vec3 at) {
    FixingArea& spot = RepairSpotOf(Machine(name, at));
    spot.m_MaxFixingTime = 2;
    return spot;
  }
  void Break(FixingArea& spot) {
    spot.ReturnInteractiveEnvironment()->ItemUsuable(true);
    spot.ActivateFixingArea();
  }
  // Placing the plumber leaves it at level 0 and hidden; the upgrade after the first frame is what
  // hires it at level 1.
  void Hire() {
    engine.Place(plumber->Object());
    Steps(1);
    plumber->Upgrade();
  }
  // Steps until the plumber works on a spot, or gives up after the time.
  bool WalkUntilFixing(double seconds) {
    // The state is looked at before each step, so a plumber already at work costs no frame, and
    // once more after the loop to catch an arrival in the last step.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (plumber->ReturnState() == AiFixingStates::StartFixing) return true;
      Steps(1);
    }
    return plumber->ReturnState() == AiFixingStates::StartFixing;
  }
  // Reaching the limit is not reported as a failure: the limit itself comes back, so callers check
  // the machine or the count afterwards.
  int StepsUntilRepaired(FixingArea& spot, int limit = 2000) {
    int n = 0;
    while (spot.Object().ActiveSelf() && n < limit) {
      Steps(1);
      ++n;
    }
    return n;
  }

  FixingArea* spotA = nullptr;
  FixingArea* spotB = nullptr;
  PlumberAiController* plumber = nullptr;
};

TEST_F(PlumberTest, BrokenMachinesAreRepairedInTheOrderTheyBroke) {
  Hire();
  // B breaks first although it was made second, so an order by creation would pick the wrong spot.
  Break(*spotB);
  Break(*spotA);
  Steps(1);
  EXPECT_EQ(plumber->ReturnBrokenArea(), spotB);
  EXPECT_TRUE(spotB->IsNeededAiPlumber());
  EXPECT_FALSE(spotA->IsNeededAiPlumber());
  ASSERT_TRUE(WalkUntilFixing(10));
  EXPECT_LT(FromNearest(plumber->GetTransform().Position(), spotB->m_AiPlumberMovePositions), 0.1f);
  StepsUntilRepaired(*spotB);
  EXPECT_FALSE(spotB->ReturnInteractiveEnvironment()->IsItemUnusuable());
  Steps(2);  // one frame to leave the finished spot, the next to take the other
  ASSERT_TRUE(WalkUntilFixing(10));
  EXPECT_EQ(plumber->ReturnBrokenArea(), spotA);
  StepsUntilRepaired(*spotA);
  EXPECT_FALSE(spotA->ReturnInteractiveEnvironment()->IsItemUnusuable());
}

// The plumber's level and how many frames its repair of 2 s of work takes once it is there.
class PlumberSpeedTest : public PlumberTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PlumberSpeedTest, ARepairAloneTakesTheWorkOverTheSpeedAndShowsNoAdvertisement) {
  const auto [level, frames] = GetParam();
  Hire();
  // `Hire` already gives level 1, so level 3 needs two more upgrades.
  for (int i = 1; i < level; ++i) plumber->Upgrade();
  Break(*spotA);
  ASSERT_TRUE(WalkUntilFixing(10));
  const int taken = StepsUntilRepaired(*spotA);
  EXPECT_NEAR(taken, frames, 2);
  EXPECT_FALSE(spotA->IsNeededAiPlumber());
  EXPECT_EQ(Orvale::interstitialRequests, 0);
  EXPECT_EQ(Record("plumber"), WorkerRecord("PlumberAiController", level, true));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlumberSpeedTest,
                         testing::Values(std::pair{1, 100}, std::pair{2, 50}, std::pair{3, 25}));

TEST_F(PlumberTest, ARepairFinishedByThePlayerFirstSendsThePlumberLookingAgain) {
  Hire();
  Break(*spotA);
  Steps(3);
  ASSERT_EQ(plumber->ReturnState(), AiFixingStates::GoIntoBrokenEnvironment);
  // Completes the repair directly while the plumber is still on its way, so it has to drop its
  // claim without having worked.
  spotA->Fixed();  // the player got there first
  StepSeconds(1);
  EXPECT_EQ(plumber->ReturnState(), AiFixingStates::FindBrokenEnvironment);
  EXPECT_FALSE(spotA->IsNeededAiPlumber());
  Break(*spotB);
  EXPECT_TRUE(WalkUntilFixing(10));
  EXPECT_EQ(plumber->ReturnBrokenArea(), spotB);
}

TEST_F(PlumberTest, ThePlayersWorkAndThePlumbersAddUpOnTheSameSpot) {
  Hire();
  Break(*spotA);
  ASSERT_TRUE(WalkUntilFixing(10));
  MakePlayer(spotA->GetTransform().Position());
  const int taken = StepsUntilRepaired(*spotA);
  // 2 s of work at a joint speed of 2.3 takes about 0.87 s, or some 43 frames; the plumber alone
  // would need 100.
  EXPECT_NEAR(taken, 2 / (1.3f + 1) / kStep, 3) << "both speeds at once";
  EXPECT_FALSE(spotA->ReturnInteractiveEnvironment()->IsItemUnusuable());
  Steps(2);
  EXPECT_EQ(plumber->ReturnState(), AiFixingStates::FindBrokenEnvironment);
}

TEST_F(PlumberTest, RaisedWhileWorkingThePlumberWorksFasterFromTheNextFrame) {
  Hire();
  Break(*spotA);
  ASSERT_TRUE(WalkUntilFixing(10));
  Steps(2);
  float before = spotA->ReturnFixTime();
  Steps(1);
  EXPECT_NEAR(spotA->ReturnFixTime() - before, kStep * 1, 1e-5f);
  plumber->Upgrade();
  // Read again after the upgrade, so the difference covers one frame at the new speed: 0.02 times
  // 2 is 0.04, against 0.02 before.
  before = spotA->ReturnFixTime();
  Steps(1);
  EXPECT_NEAR(spotA->ReturnFixTime() - before, kStep * 2, 1e-5f);
}

TEST_F(PlumberTest, WithNothingBrokenThePlumberWaitsAtHome) {
  Hire();
  // About 12.7 units from home, so the idle pose has to stay off until the walk back is over.
  plumber->GetTransform().SetPosition({3, 0, 3});
  Steps(2);
  EXPECT_FALSE(animator->GetBool("IdleFixing"));
  StepSeconds(8);
  EXPECT_LT(Flat(plumber->GetTransform().Position(), kHome), 0.1f);
  EXPECT_TRUE(animator->GetBool("IdleFixing"));
  Break(*spotA);
  Steps(1);
  EXPECT_FALSE(animator->GetBool("IdleFixing"));
}

TEST_F(PlumberTest, UntilHiredItIsHiddenAndClaimsNothing) {
  engine.Place(plumber->Object());
  Break(*spotA);
  StepSeconds(2);
  EXPECT_FALSE(plumber->Object().ActiveSelf());
  EXPECT_FALSE(spotA->IsNeededAiPlumber());
}

}  // namespace
