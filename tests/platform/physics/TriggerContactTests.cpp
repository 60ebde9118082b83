#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

// Writes down every contact hook it hears, as "<object> enter <other object>".
class Recorder : public Component {
 public:
  // Borrowed from the fixture. It has to be set before the first contact, since Write uses it
  // without a check.
  std::vector<std::string>* log = nullptr;
  // Runs after the line is written, so a callback that switches the other collider off still
  // leaves its own enter in the log.
  std::function<void(Collider&)> onEnter;

 protected:
  void OnTriggerEnter(Collider& other) override {
    Write("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }

 private:
  // The listener is given by name and the other side by name and tag, for example "Player enter
  // Zone(UnlockArea)". Tests compare these texts exactly.
  void Write(const char* what, Collider& other) {
    log->push_back(Name() + " " + what + " " + other.Object().Name() + "(" + other.Tag() + ")");
  }
};

class TriggerTest : public EngineFixture {
 protected:
  // One frame per physics step: 0.02 s frames.
  void Steps(int n) { Frames(n, Time::kPhysicsStep); }

  // Place comes last, so the object enters play with its collider and a Recorder that already has
  // its log. The returned reference is good until the object is destroyed.
  Collider& Body(const std::string& name, glm::vec3 at, Collider::Motion motion, const std::string& tag = "Untagged") {
    SceneObject& o = scene->CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<Collider>();
    c.motion = motion;
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    engine.Place(o);
    return c;
  }
  int CountOf(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  PhysicsWorld world{engine};
  std::vector<std::string> log;
};

TEST_F(TriggerTest, EnterOnceThenStayEveryStepThenExitOnce) {
  Collider& zone = Body("Zone", {0, 0, 0}, Collider::Motion::Static, "UnlockArea");
  zone.size = {2, 2};
  Collider& player = Body("Player", {-3, 0, 0}, Collider::Motion::Moving, "Player");
  player.shape = Collider::Shape::Circle;
  player.radius = 0.5f;
  // Walk across at 0.1 per step: touching while |x| < 1.5, that is x = -1.45 .. 1.45: 30 steps.
  for (int i = 0; i < 60; ++i) {
    // The walk runs from -2.95 to 2.95, so it starts and ends clear of the zone. Positions fall
    // 0.05 to either side of the 1.5 limit (-1.55, then -1.45), which keeps rounding from changing
    // the number of touching steps.
    player.Object().GetTransform().SetPosition({-3.05f + 0.1f * (i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_EQ(CountOf("Player enter Zone(UnlockArea)"), 1);
  EXPECT_EQ(CountOf("Zone enter Player(Player)"), 1);
  EXPECT_EQ(CountOf("Player exit Zone(UnlockArea)"), 1);
  EXPECT_EQ(CountOf("Zone exit Player(Player)"), 1);
  // Of the 30 touching steps the first reports the enter and no stay, which leaves 29.
  const int stays = CountOf("Player stay Zone(UnlockArea)");
  EXPECT_EQ(stays, 29) << "one stay for every step after the enter while the pair touches";
  // No gap: the stays lie between the enter and the exit without anything else of that pair.
  auto first = std::find(log.begin(), log.end(), "Player enter Zone(UnlockArea)");
  auto exit = std::find(log.begin(), log.end(), "Player exit Zone(UnlockArea)");
  EXPECT_EQ(std::count(first, exit, "Player stay Zone(UnlockArea)"), stays);
}

TEST_F(TriggerTest, BothObjectsHearEachEventInAFixedOrder) {
  Collider& a = Body("A", {0, 0, 0}, Collider::Motion::Moving);
  Collider& b = Body("B", {0.5f, 0, 0}, Collider::Motion::Static);
  Collider& c = Body("C", {-0.5f, 0, 0}, Collider::Motion::Static);
  (void)a, (void)b, (void)c;
  Steps(1);
  // The whole log is compared: the pair with B before the pair with C, and A's side first in both.
  // B and C are both static, so their own pair adds no line.
  EXPECT_EQ(log, (std::vector<std::string>{"A enter B(Untagged)", "B enter A(Untagged)", "A enter C(Untagged)",
                                           "C enter A(Untagged)"}));
  log.clear();
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A stay B(Untagged)", "B stay A(Untagged)", "A stay C(Untagged)",
                                           "C stay A(Untagged)"}));
}

// One row of the contact table: shapeA sets up A at the origin, yawA turns it about the vertical
// axis in degrees, and bAt is where B, a circle of radius 0.1, stands.
struct ShapeCase {
  const char* name;
  std::function<void(Collider&)> shapeA;
  glm::vec3 bAt;
  float yawA;
  bool touching;
};

TEST_F(TriggerTest, FootprintsAndHeightRangesDecideContact) {
  // The helpers capture by value because the functions they return run later, after the helper's
  // own arguments are gone.
  auto box = [](glm::vec2 size) { return [size](Collider& c) { c.shape = Collider::Shape::Box; c.size = size; }; };
  auto circle = [](float r) { return [r](Collider& c) { c.shape = Collider::Shape::Circle; c.radius = r; }; };
  auto lying = [](float r, float len) {
    return [r, len](Collider& c) {
      c.shape = Collider::Shape::Capsule;
      c.direction = Collider::Axis::X;
      c.radius = r;
      c.length = len;
    };
  };
  // B adds 0.1 to each reach. The long box reaches 2 + 0.1 = 2.1 along x, past 1.9, but only 0.1 +
  // 0.1 = 0.2 along z until a quarter turn swaps the two. The circle reaches 1.1: (0.75, 0.75) is
  // 1.06 away and touches, (1.3, 1.3) is 1.84 away and does not. Across, the capsule reaches 0.3 +
  // 0.1 = 0.4, short of 0.9. No row sets a height, so the last two rest on the collider's default.
  const ShapeCase cases[] = {
      {"long box reaches along x", box({4, 0.2f}), {1.9f, 0, 0}, 0, true},
      {"long box does not reach along z", box({4, 0.2f}), {0, 0, 1.9f}, 0, false},
      {"a turned box reaches along z", box({4, 0.2f}), {0, 0, 1.9f}, 90, true},
      {"circle reaches its radius", circle(1), {0.75f, 0, 0.75f}, 0, true},
      {"circle misses the box corner's diagonal", circle(1), {1.3f, 0, 1.3f}, 0, false},
      {"lying capsule reaches its rounded end", lying(0.3f, 3), {1.55f, 0, 0}, 0, true},
      {"lying capsule is narrow across", lying(0.3f, 3), {0, 0, 0.9f}, 0, false},
      {"a volume above the other's height range", box({1, 1}), {0, 2.5f, 0}, 0, false},
      {"height ranges that just meet", box({1, 1}), {0, 1.9f, 0}, 0, true},
  };
  for (const ShapeCase& k : cases) {
    SCOPED_TRACE(k.name);
    Collider& a = Body("A", {0, 0, 0}, Collider::Motion::Static);
    k.shapeA(a);
    a.Object().GetTransform().SetEulerAngles({0, k.yawA, 0});
    Collider& b = Body("B", k.bAt, Collider::Motion::Moving);
    b.shape = Collider::Shape::Circle;
    b.radius = 0.1f;
    Steps(1);
    EXPECT_EQ(world.AreTouching(a, b), k.touching);
    // Both bodies go before the next row, which puts new ones in the same place; leftovers would
    // add contacts of their own.
    engine.DestroyNow(a.Object());
    engine.DestroyNow(b.Object());
    log.clear();
  }
}

TEST_F(TriggerTest, SwitchingOffEndsContactsWithoutExitAndComingBackEntersAgain) {
  struct Way {
    const char* name;
    std::function<void(Collider&)> off, on;
  };
  const Way ways[] = {
      {"disable the collider", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
      {"deactivate the object", [](Collider& c) { c.Object().SetActive(false); },
       [](Collider& c) { c.Object().SetActive(true); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Collider& money = Body("Money", {0, 0, 0}, Collider::Motion::Static, "Money");
    Collider& player = Body("Player", {0.2f, 0, 0}, Collider::Motion::Moving, "Player");
    // Two steps give an enter and a stay, so the contact is well established before the log is
    // cleared and the collider goes off.
    Steps(2);
    log.clear();
    w.off(money);
    Steps(3);
    // The message is built only when the check fails, that is when the log has a first line to
    // show.
    EXPECT_TRUE(log.empty()) << log.front();
    // The contact is forgotten, not just silent. If it were kept, switching the collider back on
    // would report a stay instead of the new enter expected below.
    EXPECT_EQ(world.ContactCount(), 0u);
    w.on(money);
    Steps(1);
    EXPECT_EQ(CountOf("Player enter Money(Money)"), 1);
    // Destroyed while still touching the player, so an exit would be due if destruction counted as
    // leaving.
    engine.DestroyNow(money.Object());
    Steps(1);
    EXPECT_EQ(CountOf("Player exit Money(Money)"), 0) << "a destroyed collider leaves without exit";
    engine.DestroyNow(player.Object());
    log.clear();
  }
}

TEST_F(TriggerTest, AColliderSwitchedOffInACallbackTakesNoFurtherPart) {
  // The collector takes the bundle in its enter: the bundle's collider goes off at once.
  Collider& collector = Body("Collector", {0, 0, 0}, Collider::Motion::Moving, "Player");
  Collider& money = Body("Money", {0.2f, 0, 0}, Collider::Motion::Static, "Money");
  Collider& zone = Body("Zone", {-0.2f, 0, 0}, Collider::Motion::Static, "OfficeGround");
  (void)zone;
  // This runs in the middle of the step's reporting. The collector's side is told first and
  // switches the bundle off, so the bundle's turn for the same pair no longer comes, while the
  // pair with the zone is reported as usual.
  collector.Object().GetComponent<Recorder>()->onEnter = [&](Collider& other) {
    if (other.CompareTag("Money")) other.SetEnabled(false);
  };
  Steps(1);
  EXPECT_EQ(CountOf("Collector enter Money(Money)"), 1);
  EXPECT_EQ(CountOf("Money enter Collector(Player)"), 0) << "the bundle's own side is skipped";
  EXPECT_EQ(CountOf("Collector enter Zone(OfficeGround)"), 1) << "other pairs go on";
  // The bundle still lies within reach during these steps; being switched off is what keeps its
  // stay and exit away. The zone's two stays show that the steps did run.
  Steps(2);
  EXPECT_EQ(CountOf("Collector stay Money(Money)"), 0);
  EXPECT_EQ(CountOf("Collector exit Money(Money)"), 0);
  EXPECT_EQ(CountOf("Collector stay Zone(OfficeGround)"), 2);
  (void)money;
}

TEST_F(TriggerTest, StaticPairsAndSolidPairsReportNothing) {
  Body("Zone1", {0, 0, 0}, Collider::Motion::Static);
  Body("Zone2", {0.3f, 0, 0}, Collider::Motion::Static);
  Collider& solid1 = Body("Wall", {5, 0, 0}, Collider::Motion::Moving);
  Collider& solid2 = Body("Crate", {5.3f, 0, 0}, Collider::Motion::Moving);
  // Bodies are triggers unless told otherwise. Wall and Crate both move and overlap, so being
  // solid is the only thing that keeps them silent; they stand 5 units off to stay clear of the
  // two zones.
  solid1.isTrigger = solid2.isTrigger = false;
  Steps(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ComponentsThatAreDisabledOrOnOtherObjectsHearNothing) {
  Collider& a = Body("A", {0, 0, 0}, Collider::Motion::Moving);
  Body("B", {0.2f, 0, 0}, Collider::Motion::Static);
  // Only the Recorder is off, not the collider, so the contact still exists and B hears its side
  // of it.
  a.Object().GetComponent<Recorder>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B enter A(Untagged)"}));
}

TEST_F(TriggerTest, PhysicsStepsFollowScaledTime) {
  Body("A", {0, 0, 0}, Collider::Motion::Moving);
  Body("B", {0.2f, 0, 0}, Collider::Motion::Static);
  Time::SetTimeScale(0);
  // At scale 0 the frames run but no game time passes, so no physics step is due and the
  // overlapping pair stays unnoticed.
  Frames(10);
  EXPECT_TRUE(log.empty());
  Time::SetTimeScale(1);
  Frames(3);  // 0.05 s of game time: two steps of 0.02 s
  // The first of the two steps enters and the second stays; the remaining 0.01 s is too short for
  // a third.
  EXPECT_EQ(CountOf("A enter B(Untagged)"), 1);
  EXPECT_EQ(CountOf("A stay B(Untagged)"), 1);
}

TEST_F(TriggerTest, AFootprintFollowsItsObjectsScaleAndMoves) {
  Collider& mat = Body("Mat", {0, 0, 0}, Collider::Motion::Static, "RugPlane");
  mat.size = {1, 1};
  Collider& walker = Body("Walker", {0.9f, 0, 0}, Collider::Motion::Moving, "AI");
  walker.shape = Collider::Shape::Circle;
  walker.radius = 0.1f;
  // The mat reaches 0.5 and the walker's near edge is at 0.8, so there is a gap. Doubling the
  // scale takes the mat to 1.0 and closes it; moving the mat to -2 puts its edge at -1 and opens
  // it again.
  Steps(1);
  EXPECT_FALSE(world.AreTouching(mat, walker));
  mat.Object().GetTransform().SetLocalScale({2, 1, 2});  // the mat grows under the walker
  Steps(1);
  EXPECT_TRUE(world.AreTouching(mat, walker));
  mat.Object().GetTransform().SetPosition({-2, 0, 0});  // a static collider moved by a tween
  Steps(1);
  EXPECT_FALSE(world.AreTouching(mat, walker));
  EXPECT_EQ(CountOf("Walker exit Mat(RugPlane)"), 1);
}

}  // namespace

// A walker that stands still is not worked out again every step; a fixed zone that comes under it,
// grows to it or is moved away from it still meets it or leaves it at once.
TEST_F(TriggerTest, AStandingWalkerMeetsZonesThatComeChangeAndGo) {
  Collider& walker = Body("Walker", {0, 0, 0}, Collider::Motion::Moving, "AI");
  // These steps let the walker come to rest in the world before any zone exists, so the zone has
  // to find a walker that no longer moves.
  Steps(3);
  Collider& zone = Body("Zone", {0.3f, 0, 0}, Collider::Motion::Static, "Zone");
  Steps(1);
  EXPECT_TRUE(world.AreTouching(zone, walker)) << "a zone placed under it";
  EXPECT_EQ(CountOf("Walker enter Zone(Zone)"), 1);
  zone.Object().GetTransform().SetPosition({3, 0, 0});
  Steps(2);
  EXPECT_FALSE(world.AreTouching(zone, walker)) << "moved away";
  EXPECT_EQ(CountOf("Walker exit Zone(Zone)"), 1);
  // Centred at x = 3 with half a width of 3, the zone now begins at 0, right at the walker's
  // centre. Neither object has moved, so the new size alone must bring the second enter.
  zone.size = {6, 6};
  Steps(1);
  EXPECT_TRUE(world.AreTouching(zone, walker)) << "grown to reach it";
  EXPECT_EQ(CountOf("Walker enter Zone(Zone)"), 2);
}

// A footprint that only turns or changes its size keeps its place in the world and takes the new
// outline at once: a bar swung over a standing walker meets it and leaves it in the step it turns,
// whether the bar is a fixed box (a bundle spinning on its way) or a moving capsule lying down.
TEST_F(TriggerTest, AFootprintThatTurnsOrResizesMeetsWhatItSweepsOver) {
  struct Case {
    const char* name;
    Collider::Motion bar, other;
    Collider::Shape shape;
  };
  const Case cases[] = {
      {"fixed box", Collider::Motion::Static, Collider::Motion::Moving, Collider::Shape::Box},
      {"moving box", Collider::Motion::Moving, Collider::Motion::Static, Collider::Shape::Box},
      {"moving capsule", Collider::Motion::Moving, Collider::Motion::Static, Collider::Shape::Capsule},
      {"fixed capsule", Collider::Motion::Static, Collider::Motion::Moving, Collider::Shape::Capsule},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    log.clear();
    Collider& bar = Body(std::string("Bar ") + k.name, {0, 0, 10}, k.bar, "Bar");
    bar.shape = k.shape;
    bar.size = {4, 0.2f};  // the box: 4 along x
    bar.direction = Collider::Axis::X;
    bar.radius = 0.1f;
    bar.length = 4;  // the capsule: 4 along x
    Collider& other = Body(std::string("Other ") + k.name, {0, 0, 11.5f}, k.other, "Other");
    other.shape = Collider::Shape::Circle;
    other.radius = 0.1f;
    Steps(2);
    EXPECT_FALSE(world.AreTouching(bar, other)) << "lying across, beside it";
    Transform& t = bar.Object().GetTransform();
    t.SetLocalRotation(Transform::FromEuler({0, 90, 0}));
    Steps(1);
    EXPECT_TRUE(world.AreTouching(bar, other)) << "turned to point at it";
    t.SetLocalRotation(Transform::FromEuler({0, 45, 0}));
    Steps(1);
    EXPECT_FALSE(world.AreTouching(bar, other)) << "turned half-way back";
    EXPECT_EQ(CountOf(other.Object().Name() + " exit " + bar.Object().Name() + "(Bar)"), 1);
    t.SetLocalRotation(Transform::FromEuler({0, 90, 0}));
    bar.size = {1, 0.2f};  // shortened as it turns: it no longer reaches
    bar.length = 1;
    Steps(1);
    EXPECT_FALSE(world.AreTouching(bar, other)) << "too short to reach";
    bar.length = 0.1f;  // a capsule no longer than it is wide is a circle: its parts change
    bar.size = {0.1f, 0.2f};
    Steps(1);
    bar.size = {4, 0.2f};
    bar.length = 4;
    Steps(1);
    EXPECT_TRUE(world.AreTouching(bar, other)) << "grown back";
    EXPECT_EQ(CountOf(other.Object().Name() + " enter " + bar.Object().Name() + "(Bar)"), 2);
    bar.Object().SetActive(false);
    other.Object().SetActive(false);
    Steps(1);
  }
}

// A fixed zone that stands still is not looked at again every step; whatever moves it - its own
// transform, a parent's or a grandparent's, a new parent, a field of its volume - brings it under
// a standing walker in the step it happens, and a zone that leaves and comes back within a frame
// is met again.
TEST_F(TriggerTest, AStillZoneIsMetAtOnceWhateverMovesIt) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& grandparent, SceneObject& parent, Collider& zone, SceneObject& elsewhere)> move;
  };
  const Case cases[] = {
      {"its own transform", [](SceneObject&, SceneObject&, Collider& z, SceneObject&) { z.Object().GetTransform().SetLocalPosition({0, 0, 0}); }},
      {"its parent", [](SceneObject&, SceneObject& p, Collider&, SceneObject&) { p.GetTransform().SetLocalPosition({-5, 0, 0}); }},
      {"its grandparent", [](SceneObject& g, SceneObject&, Collider&, SceneObject&) { g.GetTransform().SetLocalPosition({-5, 0, 20}); }},
      {"its parent's scale", [](SceneObject&, SceneObject& p, Collider&, SceneObject&) { p.GetTransform().SetLocalScale({0.1f, 1, 1}); }},
      {"a new parent", [](SceneObject&, SceneObject&, Collider& z, SceneObject& e) { z.Object().SetParent(&e, false); }},
      {"its centre", [](SceneObject&, SceneObject&, Collider& z, SceneObject&) { z.center = {-5, 0, 0}; }},
      {"its size", [](SceneObject&, SceneObject&, Collider& z, SceneObject&) { z.size = {11, 1}; }},
  };
  Collider& walker = Body("Walker", {0, 0, 20}, Collider::Motion::Moving, "AI");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The zone stands 5 to the side of the walker, at (5, 0, 20): 5 along from a parent that
    // stands on its grandparent at (0, 0, 20).
    SceneObject& grandparent = scene->CreateObject("Grandparent");
    grandparent.GetTransform().SetPosition({0, 0, 20});
    SceneObject& parent = scene->CreateObject("Parent");
    parent.SetParent(&grandparent, false);
    parent.GetTransform().SetLocalPosition({0, 0, 0});
    SceneObject& elsewhere = scene->CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({-5, 0, 20});
    Collider& zone = Body("Zone", {5, 0, 20}, Collider::Motion::Static, "Zone");
    zone.Object().SetParent(&parent, true);
    engine.Place(grandparent);
    engine.Place(elsewhere);
    zone.size = {1, 1};
    Steps(3);
    ASSERT_FALSE(world.AreTouching(zone, walker));
    k.move(grandparent, parent, zone, elsewhere);
    Steps(1);
    EXPECT_TRUE(world.AreTouching(zone, walker)) << "moved under the walker";
    // Away again, out of the world and back within one frame, then under it once more.
    zone.Object().GetTransform().SetPosition({5, 0, 20});
    zone.center = {0, 0, 0};
    zone.size = {1, 1};
    grandparent.GetTransform().SetPosition({0, 0, 20});
    parent.GetTransform().SetLocalPosition({0, 0, 0});
    parent.GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_FALSE(world.AreTouching(zone, walker)) << "moved away";
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    zone.Object().GetTransform().SetPosition({0, 0, 20});
    Steps(1);
    EXPECT_TRUE(world.AreTouching(zone, walker)) << "back in the world, under it";
    // Moved, then destroyed before the step: the note of its move goes with it.
    zone.Object().GetTransform().SetPosition({5, 0, 20});
    engine.DestroyNow(grandparent);
    engine.DestroyNow(elsewhere);
    Steps(1);
    EXPECT_EQ(world.ContactCount(), 0u);
  }
}
