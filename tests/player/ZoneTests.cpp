/*
 * Tests trigger zones by moving walkers in and out of them: the entrance door, a mat that grows
 * underfoot, and a zone that answers one collider, along with a wall that sinks on request. Zone
 * and Walker return dormant objects, which a test places in the engine once they are set up. Moves
 * are jumps, so the physics steps after them are what make entries and exits happen. The fixture's
 * door stands in every test and writes its events into one string, which shows their order as well
 * as their number.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/ActivateRugPlane.h"
#include "economy/DisableWall.h"
#include "player/Door.h"
#include "player/RugPlane.h"
#include "player/TriggerEnter.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "support/EngineFixture.h"

namespace {

class ZoneTest : public EngineFixture {
 protected:
  ZoneTest() {
    SceneObject& d = GrowthPrefabs::EntranceDoor(*scene, nullptr);
    door = d.GetComponent<Door>();
    engine.Place(d);
    subs.push_back(Door::m_OnComingIntoGym.Subscribe([this] { events += "in "; }));
    subs.push_back(Door::m_OnLeavingGym.Subscribe([this] { events += "out "; }));
    // rfind with position 0 is a prefix test: "LeavingNow" counts as leaving and "Coming" does
    // not. The name given to a walker thus decides which door event it raises.
    door->m_IsLeavingGym = [](SceneObject& o) { return o.Name().rfind("Leaving", 0) == 0; };
  }
  // Frames are as long as a physics step, so frame counts and physics steps keep pace.
  void Steps(int n) { Frames(n, Time::kPhysicsStep); }

  // One of the game's zones at a place; dormant until placed.
  SceneObject& Zone(SceneObject& (*prefab)(Scene&, SceneObject*), glm::vec3 at) {
    SceneObject& o = prefab(*scene, nullptr);
    o.GetTransform().SetPosition(at);
    return o;
  }
  // The game's customer, or with tag "Player" the game's player with its parts; dormant.
  SceneObject& Walker(const std::string& name, glm::vec3 at, const std::string& tag = "AI") {
    // The tag picks the prefab here and is not written to the object. A value other than "Player"
    // gives a customer.
    SceneObject& o = tag == "Player" ? VisitPrefabs::Player(*scene, nullptr) : VisitPrefabs::Customer(*scene, nullptr);
    if (tag == "Player") GrowthPrefabs::AttachPlayerParts(o);
    o.SetName(name);
    o.GetTransform().SetPosition(at);
    return o;
  }

  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  Door* door = nullptr;
  std::string events;
  // Declared last and so destroyed first: the handlers write to events through this, and the
  // door's events are static and outlive the fixture.
  std::vector<Subscription> subs;
};

TEST_F(ZoneTest, TwoCustomersThroughTheDoorOpenItOnceAndCloseItAfterTheSecond) {
  SceneObject& a = Walker("Coming", {0, 0, 0});
  // Half a unit from the first walker, which still lies inside the door's trigger, so both are
  // counted at once.
  SceneObject& b = Walker("LeavingNow", {0.5f, 0, 0});
  engine.Place(a);
  engine.Place(b);
  Steps(3);
  EXPECT_EQ(door->PeopleInside(), 2);
  EXPECT_EQ(events, "in out ") << "one action per entry";
  a.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_EQ(door->PeopleInside(), 1);
  b.GetTransform().SetPosition({10, 0, 5});
  Steps(2);
  EXPECT_EQ(door->PeopleInside(), 0);
  EXPECT_EQ(events, "in out ") << "nothing on the way out of the trigger";
}

// The door's animator: closed until "Open", open until "Close".
TEST_F(ZoneTest, TheDoorOpensForTheFirstCustomerAndClosesBehindTheLast) {
  Animator& animator = *door->m_Animator.Get();
  Steps(1);
  EXPECT_TRUE(animator.IsInState("Closed"));
  SceneObject& a = Walker("Coming", {5, 0, 0});
  SceneObject& b = Walker("LeavingNow", {5, 0, 3});
  engine.Place(a);
  engine.Place(b);
  Steps(2);
  EXPECT_TRUE(animator.IsInState("Closed")) << "nobody at the door yet";
  a.GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(animator.IsInState("Open"));
  b.GetTransform().SetPosition({0.5f, 0, 0});
  Steps(2);
  a.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_TRUE(animator.IsInState("Open")) << "still someone in the doorway";
  b.GetTransform().SetPosition({10, 0, 5});
  Steps(2);
  // "Close" is the state reached after an opening, while "Closed" is the one the door starts in
  // before anyone has come.
  EXPECT_TRUE(animator.IsInState("Close")) << "closed behind the last one";
  a.GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(animator.IsInState("Open")) << "and opens again for the next";
}

TEST_F(ZoneTest, TheDoorIgnoresThePlayerAndNeverCountsBelowNobody) {
  SceneObject& p = Walker("Player", {0, 0, 0}, "Player");
  engine.Place(p);
  Steps(2);
  // The player stands in the same spot that counts a customer below, so it is who enters that
  // matters and not where.
  EXPECT_EQ(door->PeopleInside(), 0);
  EXPECT_EQ(events, "");
  SceneObject& c = Walker("Coming", {0, 0, 0});
  engine.Place(c);
  Steps(2);
  c.SetActive(false);  // a customer taken back to the pool inside the door: no exit
  Steps(2);
  EXPECT_EQ(door->PeopleInside(), 1);
}

TEST_F(ZoneTest, AMatGrowsWhileSomeoneStandsOnItAndComesBack) {
  SceneObject& mat = Zone(&GrowthPrefabs::Mat, {5, 0, 0});
  engine.Place(mat);
  SceneObject& w = Walker("Walker", {5, 0, 0}, "Player");
  auto& feet = *w.GetComponent<ActivateRugPlane>();
  engine.Place(w);
  Frames(30, Time::kPhysicsStep);
  // The link is kept on the walker's side: its ActivateRugPlane holds the mat it is standing on.
  EXPECT_EQ(feet.m_RugPlane.Get(), mat.GetComponent<RugPlane>());
  EXPECT_NEAR(mat.GetTransform().LocalScale().x, 1.2f, 1e-4);
  // The mat grows only in width and depth. Its height stays at 1.
  EXPECT_NEAR(mat.GetTransform().LocalScale().y, 1.0f, 1e-4);
  EXPECT_NEAR(mat.GetTransform().LocalScale().z, 1.2f, 1e-4);
  w.GetTransform().SetPosition({20, 0, 0});
  Frames(30, Time::kPhysicsStep);
  EXPECT_NEAR(mat.GetTransform().LocalScale().x, 1.0f, 1e-4);
}

TEST_F(ZoneTest, AWallSinksAndIsGone) {
  SceneObject& wall = Zone(&GrowthPrefabs::SinkingWall, {0, 1, 0});
  auto& sink = *wall.GetComponent<DisableWall>();
  engine.Place(wall);
  sink.DisableObject();
  // The layer changes within the call itself, before any time has passed, while the sinking takes
  // about a second.
  EXPECT_EQ(wall.Layer(), 0);
  Seconds(0.5);
  EXPECT_TRUE(wall.ActiveSelf());
  Seconds(0.6);
  EXPECT_FALSE(wall.ActiveSelf());
  // The wall was placed at height 1 and ends at -4, so it sinks by 5 and is switched off at the
  // bottom.
  EXPECT_NEAR(wall.GetTransform().Position().y, -4, 1e-4);
}

TEST_F(ZoneTest, ATriggerAnswersOnlyItsOwnCollider) {
  SceneObject& zone = Zone(&GrowthPrefabs::TriggerZone, {30, 0, 0});
  auto& trigger = *zone.GetComponent<TriggerEnter>();
  engine.Place(zone);
  SceneObject& stranger = Walker("Stranger", {30, 0, 0});
  SceneObject& chosen = Walker("Chosen", {40, 0, 0});
  engine.Place(stranger);
  engine.Place(chosen);
  // The stranger already stands in the zone at this point, so an unfiltered trigger would fire
  // during the next steps.
  trigger.colliderObject = chosen.GetComponent<Collider>();
  int raised = 0;
  auto sub = trigger.onEnteredTrigger.Subscribe([&] { ++raised; });
  Steps(3);
  EXPECT_EQ(raised, 0);
  chosen.GetTransform().SetPosition({30, 0, 0});
  Steps(3);
  // Three steps inside raise the event once, so it marks the entry and not the stay.
  EXPECT_EQ(raised, 1);
}

}  // namespace
