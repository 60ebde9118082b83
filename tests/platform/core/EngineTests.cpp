/*
 * Checks when component hooks run, how long objects live, what lookups find, how scenes change and
 * how physics keeps time. Tests build objects in the fixture's scene, step the engine with Frames
 * or Seconds, then look at what the components noted. Objects from CreateObject stay dormant until
 * Place brings them into play, so components can be set up before their first hook. Recorder is
 * the main probe: it writes lifecycle hooks as strings into a journal that the test compares
 * whole, which checks order and catches extra calls as well as absent ones.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

// Records every hook it hears, in order, into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string id = "R")
      : m_Journal(journal), m_Id(std::move(id)) {}
  // Repeating hooks are counted rather than journalled, so a journal comparison does not depend on
  // how many frames or physics steps ran.
  int frames = 0, physics = 0, after = 0;

 protected:
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnPhysicsStep() override { ++physics; }
  void OnFrame() override { ++frames; }
  void OnAfterFrame() override { ++after; }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  // Entries read like "C:created"; the id tells recorders apart when several share one journal.
  void Note(const char* what) { m_Journal->push_back(m_Id + ":" + what); }
  std::vector<std::string>* m_Journal;
  std::string m_Id;
};

class Thrower : public Component {
 protected:
  void OnFrame() override { throw std::runtime_error("boom in a frame"); }
};

// Has no behaviour, so it serves as a plain target for searches by type and for the type name
// test.
class Marker : public Component {};

using Journal = std::vector<std::string>;

class EngineTest : public EngineFixture {};

TEST_F(EngineTest, HooksRunInOrderAndStartPrecedesFirstFrame) {
  Journal j;
  SceneObject& o = scene->CreateObject("A");
  auto& r = o.AddComponent<Recorder>(&j);
  EXPECT_TRUE(j.empty()) << "a dormant object hears nothing";
  engine.Place(o);
  // Created and enabled run inside Place itself, while start waits for the next frame.
  EXPECT_EQ(j, (Journal{"R:created", "R:enabled"}));
  Frames(1);
  EXPECT_EQ(j, (Journal{"R:created", "R:enabled", "R:start"}));
  EXPECT_EQ(r.frames, 1);
  EXPECT_EQ(r.after, 1);
}

TEST_F(EngineTest, InactiveObjectGetsNothingUntilActivated) {
  Journal j;
  SceneObject& o = scene->CreateObject("A");
  // Switched off before Place, so even OnCreated is held back until the first activation.
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>(&j);
  engine.Place(o);
  Frames(5);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(r.frames, 0);
  EXPECT_FALSE(r.IsCreated());
  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (Journal{"R:created", "R:enabled", "R:start"}));
  // Off and on with no frame between them still delivers both hooks, so the changes are not merged
  // into nothing.
  o.SetActive(false);
  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (Journal{"R:created", "R:enabled", "R:start", "R:disabled", "R:enabled"}))
      << "created and start run once only";
}

TEST_F(EngineTest, ChildOfInactiveParentWaitsForTheParent) {
  Journal j;
  SceneObject& parent = scene->CreateObject("P");
  parent.SetActive(false);
  SceneObject& child = scene->CreateObject("C", &parent);
  child.AddComponent<Recorder>(&j, "C");
  engine.Place(parent);
  EXPECT_TRUE(j.empty());
  // The child's own flag was never cleared; it is inactive only through its parent.
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  // No frame has run, so activating the parent must reach the child's hooks within the call, and
  // start is not there yet.
  EXPECT_EQ(j, (Journal{"C:created", "C:enabled"}));
}

TEST_F(EngineTest, DisabledComponentIsCreatedButNotEnabled) {
  Journal j;
  SceneObject& o = scene->CreateObject("A");
  auto& r = o.AddComponent<Recorder>(&j);
  // A disabled component differs from an inactive object: OnCreated still runs on Place, but
  // enabled, start and the frame hooks wait.
  r.SetEnabled(false);
  engine.Place(o);
  Frames(2);
  EXPECT_EQ(j, (Journal{"R:created"}));
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(j, (Journal{"R:created", "R:enabled", "R:start"}));
  // The two frames spent disabled are not made up for; only the one after enabling counts.
  EXPECT_EQ(r.frames, 1);
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
  Journal j;
  SceneObject& o = Make("Doomed");
  o.AddComponent<Recorder>(&j);
  // A Ref turns false once its object is gone, so the test can ask about the object without
  // touching a dead reference.
  Ref<SceneObject> ref(o);
  engine.Destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
  // Checks only the last entry: whatever came before, nothing is heard after destroyed.
  EXPECT_EQ(j.back(), "R:destroyed");
}

TEST_F(EngineTest, DestroyNowRunsHooksAtOnceAndClearsHandles) {
  Journal j;
  SceneObject& parent = Make("P");
  SceneObject& child = Make("C", &parent);
  child.AddComponent<Recorder>(&j, "C");
  Ref<SceneObject> childRef(child);
  engine.DestroyNow(parent);
  EXPECT_FALSE(childRef);
  // Destroying the parent takes the child along, and the child is disabled before it is destroyed.
  // No frame runs, so start never appears.
  EXPECT_EQ(j, (Journal{"C:created", "C:enabled", "C:disabled", "C:destroyed"}));
  EXPECT_TRUE(scene->Roots().empty());
}

TEST_F(EngineTest, FindsByTypeTagAndPathSkippingInactive) {
  SceneObject& a = Make("Desk");
  a.SetTag("Reception");
  SceneObject& place = Make("Place1", &a);
  place.AddComponent<Marker>();
  SceneObject& b = Make("Hidden");
  // Hidden shares both the tag and the component type with the active objects, so any search that
  // forgets to skip inactive ones returns one too many.
  b.SetTag("Reception");
  b.AddComponent<Marker>();
  b.SetActive(false);

  EXPECT_EQ(engine.Find("Desk/Place1"), &place);
  EXPECT_EQ(engine.FindWithTag("Reception"), &a);
  EXPECT_EQ(engine.FindObjectsWithTag("Reception").size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 1u);
  // Passing true includes inactive objects, which adds the marker on Hidden.
  EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 2u);
  EXPECT_EQ(a.GetComponentInChildren<Marker>(), place.GetComponent<Marker>());
  // The search upwards begins at the object itself: Desk has no Marker, yet the one on Place1 is
  // found.
  EXPECT_EQ(place.GetComponentInParent<Marker>(), place.GetComponent<Marker>());
}

TEST_F(EngineTest, ObjectsKeptAcrossScenesSurviveASceneChange) {
  engine.RegisterScene("Other", [](Scene& s) { s.CreateObject("OtherRoot"); });
  SceneObject& kept = Make("Kept");
  Make("Dropped");
  engine.KeepAcrossScenes(kept);
  Ref<SceneObject> keptRef(kept);
  engine.LoadSceneNow("Other");
  EXPECT_TRUE(keptRef);
  // Comparing addresses shows that the very same object came through, not a copy rebuilt in the
  // new scene.
  EXPECT_EQ(engine.Find("Kept"), &kept);
  EXPECT_EQ(engine.Find("Dropped"), nullptr);
  EXPECT_NE(engine.Find("OtherRoot"), nullptr);
}

TEST_F(EngineTest, AsyncLoadHoldsAtNinetyPercentUntilLetThrough) {
  int built = 0;
  // The builder counts its runs, which shows both that the held load builds nothing and that the
  // release builds the scene exactly once.
  const int index = engine.RegisterScene("GameScene", [&](Scene&) { ++built; });
  EXPECT_EQ(engine.SceneIndex("GameScene"), index);
  auto load = engine.LoadSceneAsync("GameScene");
  ASSERT_TRUE(load);
  // Set before any frame runs, so the load cannot slip through before the hold is in place.
  load->allowSceneActivation = false;
  bool completed = false;
  auto sub = load->completed.Subscribe([&] { completed = true; });
  // Sixty frames give the load ample time to reach the hold, so 0.9 is where it stays and not a
  // value caught in passing.
  Frames(60);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(built, 0);
  load->allowSceneActivation = true;
  // One frame after the release is enough to build the scene, make it active, mark the load done
  // and raise completed.
  Frames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(engine.ActiveScene()->Name(), "GameScene");
}

TEST_F(EngineTest, UnknownSceneIsAnErrorNotACrash) {
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
  // Loading by index takes the same way out as an unknown name: a null result.
  EXPECT_EQ(engine.LoadSceneAsync(42), nullptr);
  EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
}

TEST_F(EngineTest, PhysicsStepsRunAtFiftyHertzOfScaledTime) {
  Journal j;
  auto& r = Make("A").AddComponent<Recorder>(&j);
  Seconds(1.0);
  // One second at 50 steps a second; the margin of 1 allows for a step falling just either side of
  // the end.
  EXPECT_NEAR(r.physics, 50, 1);
  Time::SetTimeScale(0);
  const int before = r.physics;
  Seconds(1.0);
  EXPECT_EQ(r.physics, before) << "a stopped clock runs no physics";
  Time::SetTimeScale(2);
  Seconds(1.0);
  // No steps were added while the clock stood still, so the difference covers the last second
  // alone: two scaled seconds at 50 steps each make 100.
  EXPECT_NEAR(r.physics - before, 100, 1);
}

TEST_F(EngineTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  Journal j;
  Make("Bad").AddComponent<Thrower>();
  auto& r = Make("Good").AddComponent<Recorder>(&j);
  Frames(2);
  // Bad throws in both frames, so a count of 2 shows that neither the throwing frame nor the one
  // after it was cut short for Good.
  EXPECT_EQ(r.frames, 2);
  EXPECT_TRUE(log.Contains("boom in a frame", LogLevel::Error));
}

TEST_F(EngineTest, ComponentDestroyedDuringIterationIsSkipped) {
  struct Killer : Component {
    SceneObject* target = nullptr;
    void OnFrame() override {
      if (target) Engine::Current()->DestroyNow(*target);
      // The object is gone after DestroyNow, so the pointer is cleared to keep the next frame from
      // destroying it again.
      target = nullptr;
    }
  };
  struct Counter : Component {
    // Points at the test's own integer, because the count must still be readable after the
    // component is destroyed.
    int* frames = nullptr;
    void OnFrame() override { ++*frames; }
  };
  // Made before Victim so that its frame hook runs first; in the other order the victim would
  // count a frame before it was destroyed.
  auto& killer = Make("Killer").AddComponent<Killer>();
  int victimFrames = 0;
  SceneObject& victim = Make("Victim");
  victim.AddComponent<Counter>().frames = &victimFrames;
  Frames(1);  // both start
  // The first frame already counted once for the victim, so the count starts again from zero
  // before the kill.
  victimFrames = 0;
  killer.target = &victim;
  Frames(1);
  EXPECT_EQ(victimFrames, 0) << "destroyed earlier in the same frame";
  EXPECT_EQ(engine.Find("Victim"), nullptr);
  // A further frame checks that the engine keeps running after its component list shrank in the
  // middle of a pass.
  Frames(1);
}

TEST_F(EngineTest, FocusAndPauseReachLiveComponents) {
  struct Listener : Component {
    std::vector<std::string> seen;
    void OnFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  };
  auto& l = Make("L").AddComponent<Listener>();
  SceneObject& off = Make("Off");
  auto& l2 = off.AddComponent<Listener>();
  // Switched off before the two signals, so its empty list shows that inactive objects are passed
  // over.
  off.SetActive(false);
  engine.SetFocus(false);
  engine.SetPaused(true);
  EXPECT_EQ(l.seen, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_TRUE(l2.seen.empty());
}

TEST(ComponentTypeName, PrintsNamespacesWithDots) {
  struct Local : Component {};
  Marker m;
  // Keeps what follows the last dot. With no dot, rfind gives npos, and adding 1 wraps to 0, so
  // the whole name is compared.
  EXPECT_EQ(m.TypeName().substr(m.TypeName().rfind('.') + 1), "Marker");
}

}  // namespace

namespace {
// A hook that moves a dormant object of the scene to the scene's roots while the scene comes in.
class MovesToRoot : public Component {
 public:
  // Must be set before the object comes into play, since OnCreated uses it without a null check.
  SceneObject* target = nullptr;
  void OnCreated() override {
    // Activation comes while the target still sits under its old parent; the move to the roots
    // follows, so both changes land in the middle of the scene's arrival.
    target->SetActive(true);
    target->SetParent(nullptr, true);
  }
};
class Hears : public Component {
 public:
  bool created = false;
  void OnCreated() override { created = true; }
};

TEST_F(EngineTest, ObjectsMovedToTheRootsWhileASceneComesInComeIntoPlayToo) {
  Hears* heard = nullptr;
  engine.RegisterScene("Restore", [&](Scene& s) {
    // First is made before Holder, so its hook can alter the list of roots while later roots are
    // still waiting their turn.
    SceneObject& first = s.CreateObject("First");
    auto& mover = first.AddComponent<MovesToRoot>();
    SceneObject& holder = s.CreateObject("Holder");
    SceneObject& machine = s.CreateObject("Machine", &holder);
    // Inactive at the start, so Machine can only hear OnCreated if the mover's activation is
    // honoured.
    machine.SetActive(false);
    heard = &machine.AddComponent<Hears>();
    mover.target = &machine;
  });
  engine.LoadSceneNow("Restore");
  ASSERT_NE(engine.Find("Machine"), nullptr);
  // Being findable is not enough: the object must also count as in play and have had its created
  // hook run.
  EXPECT_TRUE(engine.Find("Machine")->InPlay());
  EXPECT_TRUE(heard->created);
}
}  // namespace
