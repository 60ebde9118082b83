/*
 * Checks how the progression manager decides which spots to offer and how its camera sweep shows
 * them. Entries are added first and the manager is placed last, because coming into play starts
 * the first sweep. A sweep locks the player's movement, flies the camera to each spot that can be
 * offered, puts the spot on offer on arrival, and then brings the camera home and unlocks.
 */
#include <gtest/gtest.h>

#include "economy/GameProgressionManager.h"
#include "economy/GrowthFixture.h"

namespace {

class ProgressionTest : public GrowthFixture {
 protected:
  // The manager is made here but not yet placed, so that a test can fill its list before Start().
  // The player waits at z = -30, away from spots near the origin, so none is paid by accident.
  ProgressionTest() {
    MakeCamera();
    manager = &MakeProgression();
    manager_object = &manager->Object();
    engine.Place(MakePlayer({0, 0, -30}));
  }
  // The spot is in play at once but not on offer; that is left to the manager.
  PurchareArea& Spot(const std::string& id, glm::vec3 at) {
    PurchareArea& s = MakeSpot(id, at, 10);
    s.m_IGameProgresion = manager;
    s.m_CameraHolder = holder;
    engine.Place(s.Object());
    return s;
  }
  // Entries are numbered in the order of these calls, and OrUnlock takes that number. An empty
  // list of needs means that the spot can be offered from the start.
  void Entry(PurchareArea& spot, std::vector<Ref<PurchareArea>> needs = {}) {
    manager->m_ProgressLabels.push_back({&spot, std::move(needs)});
  }
  void Start() { engine.Place(*manager_object); }
  // The camera views a spot from 12.5 up and 10.5 back: for a spot at (8, 0, 0) it has arrived at
  // (8, 12.5, -10.5).
  static bool CameraAt(FollowRig& rig, PurchareArea& spot) {
    const glm::vec3 p = spot.GetTransform().Position();
    return glm::distance(rig.GetTransform().Position(), glm::vec3(p.x, 12.5f, p.z - 10.5f)) < 1e-3f;
  }

  GameProgressionManager* manager = nullptr;
  SceneObject* manager_object = nullptr;
};

// The manager is never placed in this test, so no sweep runs and the answers depend only on the
// flags set here.
TEST_F(ProgressionTest, WhatASweepWouldOffer) {
  PurchareArea& a = Spot("a", {0, 0, 0});
  PurchareArea& b = Spot("b", {5, 0, 0});
  PurchareArea& c = Spot("c", {10, 0, 0});
  Entry(a);
  Entry(b, {&a, &c});
  // Sets the flag directly, without a payment, so no purchase event is raised.
  a.m_IsUnlocked = true;
  Steps(1);
  EXPECT_TRUE(manager->OrUnlock(0)) << "no prerequisite";
  EXPECT_FALSE(manager->OrUnlock(1)) << "one of two prerequisites bought";
  EXPECT_FALSE(manager->WillBeUnlockAreas()) << "the bought spot's entry does not count";
  c.m_IsUnlocked = true;
  EXPECT_TRUE(manager->WillBeUnlockAreas());
  // A spot already on offer gives a sweep nothing to do, even though its prerequisites are met.
  b.ActivatePurchare();
  EXPECT_FALSE(manager->WillBeUnlockAreas()) << "already on offer";
}

TEST_F(ProgressionTest, TheStartSweepVisitsSpotsInListOrderAndEachShowsUpWhenTheCameraArrives) {
  PurchareArea& first = Spot("first", {8, 0, 0});
  PurchareArea& second = Spot("second", {-8, 0, 4});
  PurchareArea& later = Spot("later", {0, 0, 9});
  Entry(first);
  Entry(second);
  Entry(later, {&first});
  Steps(1);  // the game's camera finds the player and takes its place behind it
  const glm::vec3 home = rig->GetTransform().Position();
  Start();
  // Negative means that the camera has not been there yet; the loop stores each arrival's game
  // time once.
  double firstAt = -1, secondAt = -1;
  bool lockedThroughout = true, sawFirstHidden = false;
  // Ends when both spots were reached and the sweep is over, or after 200 steps, so that a camera
  // that never arrives fails the test instead of hanging it.
  for (int i = 0; i < 200 && (firstAt < 0 || secondAt < 0 || manager->IsSweeping()); ++i) {
    Steps(1);
    if (manager->IsSweeping()) lockedThroughout &= controller->IsMovementLocked();
    if (CameraAt(*rig, first) && firstAt < 0) {
      firstAt = Time::GameTime();
      EXPECT_TRUE(first.IsPurchareObjectActive());
      EXPECT_FALSE(second.IsPurchareObjectActive()) << "each spot shows up when the camera reaches it";
    }
    // Shows that the first spot was really seen off offer, so its appearance on arrival is a
    // change and not its starting state.
    if (!first.IsPurchareObjectActive()) sawFirstHidden = true;
    if (CameraAt(*rig, second) && secondAt < 0) {
      secondAt = Time::GameTime();
      EXPECT_TRUE(second.IsPurchareObjectActive());
    }
  }
  EXPECT_TRUE(sawFirstHidden);
  ASSERT_GT(firstAt, 0);
  ASSERT_GT(secondAt, firstAt);
  // The arrivals should be 0.8 seconds apart, a pause plus a flight, with 0.05 allowed for the
  // size of a step.
  EXPECT_NEAR(secondAt - firstAt, 0.3 + 0.5, 0.05) << "the second flight waits the forward pause";
  EXPECT_FALSE(later.IsPurchareObjectActive()) << "its prerequisite is not bought";
  EXPECT_FALSE(manager->IsSweeping());
  EXPECT_TRUE(lockedThroughout);
  EXPECT_FALSE(controller->IsMovementLocked());
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_FALSE(manager->m_FirstItem);
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), home), 0, 0.1f);
}

TEST_F(ProgressionTest, AnEmptySweepStillLocksForTheFlightBack) {
  Start();
  Steps(1);
  EXPECT_TRUE(controller->IsMovementLocked());
  // With no entries there is only the way back, 0.2 + 0.35 seconds, plus 0.1 to spare.
  StepSeconds(0.2 + 0.35 + 0.1);
  EXPECT_FALSE(controller->IsMovementLocked());
}

TEST_F(ProgressionTest, BuyingASpotOffersWhatItOpens) {
  // Three units beside the player's starting place, so the first spot can be offered without being
  // paid until the player is moved.
  PurchareArea& first = Spot("first", {3, 0, -30});
  PurchareArea& next = Spot("next", {12, 0, 0});
  Entry(first);
  Entry(next, {&first});
  Start();
  StepSeconds(3);
  ASSERT_TRUE(first.IsPurchareObjectActive());
  ASSERT_FALSE(next.IsPurchareObjectActive());
  player->GetTransform().SetPosition({3, 0, -30});
  wallet->m_Money = 100;
  bool lockedAfterBuild = false;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // Looks only at the time between the purchase and the next offer, when the controls must be
    // locked for the new sweep.
    if (first.IsUnlcokedArea() && !next.IsPurchareObjectActive()) lockedAfterBuild |= controller->IsMovementLocked();
  }
  EXPECT_TRUE(first.IsUnlcokedArea());
  EXPECT_TRUE(next.IsPurchareObjectActive());
  EXPECT_TRUE(lockedAfterBuild);
  EXPECT_FALSE(controller->IsMovementLocked());
}

TEST_F(ProgressionTest, APurchaseDuringASweepIsOfferedAfterItsFlightsWithoutLosingTheWayBack) {
  PurchareArea& a = Spot("a", {10, 0, 0});
  PurchareArea& b = Spot("b", {-10, 0, 0});
  PurchareArea& c = Spot("c", {0, 0, 10});
  Entry(a);
  Entry(b);
  Entry(c, {&a});
  Steps(1);  // the game's camera finds the player and takes its place behind it
  const glm::vec3 home = rig->GetTransform().Position();
  Start();
  Steps(10);
  // The flag has to be set before the event is raised, since the sweep reads it to decide whether
  // c can now be offered.
  a.m_IsUnlocked = true;  // bought while the camera is on its way
  PurchareArea::m_UnlockSecondPurchareAreas.Invoke();
  // Long enough for the running sweep, the added flight to c and one return. The camera must end
  // at the home noted before the first sweep, not at a point on the way.
  StepSeconds(6);
  EXPECT_TRUE(b.IsPurchareObjectActive());
  EXPECT_TRUE(c.IsPurchareObjectActive());
  EXPECT_FALSE(manager->IsSweeping());
  EXPECT_FALSE(controller->IsMovementLocked());
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), home), 0, 0.1f);
}

TEST_F(ProgressionTest, ARestartOffersAgainWhatWasOnOffer) {
  Seed("a", R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"10"}})");
  PurchareArea& a = Spot("a", {10, 0, 0});
  PurchareArea& b = Spot("b", {-10, 0, 0});
  PurchareArea& c = Spot("c", {0, 0, 10});
  Entry(a);
  Entry(b, {&a});
  Entry(c, {&b});
  // Loading before Start lets the first sweep see that a is bought: a hides, b comes on offer, and
  // c still waits for b.
  wrapper->Load();
  Start();
  StepSeconds(4);
  EXPECT_FALSE(a.Object().ActiveSelf());
  EXPECT_TRUE(b.IsPurchareObjectActive());
  EXPECT_FALSE(c.IsPurchareObjectActive());
}

}  // namespace
