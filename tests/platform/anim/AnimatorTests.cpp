/*
 * Runs an Animator frame by frame over small graphs built in the tests, and checks the state it
 * reaches, the clip events it calls and the values it gives to keyed parts. A test sets parameters
 * or triggers and then runs frames, in which transitions are taken and clips move on. Clip events
 * travel by name to the operations that Receiver registers on the same object, and it records them
 * in order. The two tests of blending with rest values and of blend length build their own objects
 * and graphs, because they need clips whose keys or lengths differ.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

// Stands for a game component that offers operations to the clips.
class Receiver : public Component {
 public:
  std::vector<std::string> calls;

 protected:
  // The names must match those given to the clips' events. An operation may take no argument or
  // the ClipEvent itself; the latter is how the string set on the event gets into the record.
  void OnCreated() override {
    AnimationEvents::Register(*this, "LeaveGymActivation", [this] { calls.push_back("LeaveGymActivation"); });
    AnimationEvents::Register(*this, "IncreaseUsingCount", [this] { calls.push_back("IncreaseUsingCount"); });
    AnimationEvents::Register(*this, "SetShowerTexture",
                              [this](const ClipEvent& e) { calls.push_back("SetShowerTexture " + e.stringParameter); });
  }
};

std::shared_ptr<AnimationClip> Clip(std::string name, float duration, bool loop) {
  return std::make_shared<AnimationClip>(std::move(name), duration, loop);
}

// The customer's graph in small: walking, an activity that loops, an end that leaves.
class AnimatorTest : public EngineFixture {
 protected:
  AnimatorTest() {
    idle = Clip("Idle", 1, true);
    run = Clip("Run", 1, true);
    activity = Clip("Activity", 2, true);
    end = Clip("End", 1, false);
    // At 0.9 s the event lies before the exit time of this 1 s clip, so it is called before the
    // transition leaves the state.
    end->Event(0.9f, "LeaveGymActivation");
    activity->Event(1.0f, "IncreaseUsingCount");
    // Both keys of each clip are equal, so the pose does not depend on the time. The arm's height
    // then shows the blend weight alone: 0 for idle, 2 for run.
    idle->Key("Arm", ClipProperty::LocalPosition, 0, {0, 0, 0}).Key("Arm", ClipProperty::LocalPosition, 1, {0, 0, 0});
    run->Key("Arm", ClipProperty::LocalPosition, 0, {0, 2, 0}).Key("Arm", ClipProperty::LocalPosition, 1, {0, 2, 0});

    graph = std::make_shared<AnimatorController>();
    // LoopSpeed starts at 1 because it scales the speed of the Activity state, which at 1 plays at
    // the clip's own pace.
    graph->AddFloat("Run").AddFloat("LoopSpeed", 1).AddBool("Training").AddTrigger("StartActivitie").AddTrigger("EndActivitie");
    graph->AddState("Locomotion").BlendBy("Run", {{0, idle}, {1, run}});
    graph->AddState("Activity", activity).speedParameter = "LoopSpeed";
    graph->AddState("End", end);
    // The empty source name stands for any state, Activity included, so a trigger that was not
    // used up would enter Activity again.
    graph->AddTransition("", "Activity").When("StartActivitie");
    graph->AddTransition("Activity", "End").When("EndActivitie");
    // Exit time is counted in plays of the clip, so 1 means after one whole play.
    graph->AddTransition("End", "Locomotion").AfterExitTime(1);

    SceneObject& o = scene->CreateObject("Customer");
    // The clips address the part they move by name, so the child has to be called Arm.
    scene->CreateObject("Arm", &o);
    animator = &o.AddComponent<Animator>();
    receiver = &o.AddComponent<Receiver>();
    animator->SetController(graph);
    engine.Place(o);
  }
  // Moves on by the given time in steps of 0.01 s; it does not go to an absolute time. The
  // division is rounded because 0.01 has no exact float value, and cutting off the fraction could
  // lose a frame.
  void At(float seconds) { Frames(static_cast<int>(std::lround(seconds / 0.01f)), 0.01f); }

  std::shared_ptr<AnimationClip> idle, run, activity, end;
  std::shared_ptr<AnimatorController> graph;
  Animator* animator = nullptr;
  Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, TriggersMoveThroughTheGraphAndAreUsedUp) {
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  animator->SetTrigger("StartActivitie");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Activity");
  Frames(5);
  EXPECT_EQ(animator->CurrentStateName(), "Activity") << "the trigger was used up, no re-entry";
  animator->SetTrigger("EndActivitie");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "End");
  At(1.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion") << "left after its exit time";
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"LeaveGymActivation"}));
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionWaitsUntilOneUsesIt) {
  animator->SetTrigger("EndActivitie");  // nothing leaves Locomotion on it
  Frames(3);
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  animator->SetTrigger("StartActivitie");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Activity");
  // Both triggers were set before the previous frame, yet it made one step only, to Activity. This
  // frame uses the waiting EndActivitie.
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "End") << "the old trigger was still set";
  animator->SetTrigger("StartActivitie");
  // Without the reset the any-state transition would take the animator from End back to Activity
  // on the next frame.
  animator->ResetTrigger("StartActivitie");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "End");
}

TEST_F(AnimatorTest, LoopingClipsCallTheirEventOncePerPlayScaledBySpeeds) {
  animator->SetTrigger("StartActivitie");
  Frames(1, 0.01f);
  At(4.5f);  // plays of 2 s: events at 1 and 3
  EXPECT_EQ(std::count(receiver->calls.begin(), receiver->calls.end(), "IncreaseUsingCount"), 2);
  receiver->calls.clear();
  animator->SetFloat("LoopSpeed", 5);  // the shower's fast loop
  // The clip goes on from about 4.5 s to 14.5 s, passing the events at 5, 7, 9, 11 and 13 s.
  At(2.0f);                            // 10 s of clip: five plays
  EXPECT_EQ(receiver->calls.size(), 5u);
  receiver->calls.clear();
  animator->SetFloat("LoopSpeed", 1);
  // The animator's own speed scales the clip on top of LoopSpeed, and setting it leaves the
  // parameter as it was.
  animator->speed = 0;
  At(3.0f);
  EXPECT_TRUE(receiver->calls.empty()) << "speed 0 holds the clip";
  EXPECT_EQ(animator->GetFloat("LoopSpeed"), 1);
}

TEST_F(AnimatorTest, OverrideSetsReplaceClipsByName) {
  auto treadmill = Clip("TreadmillActivity", 1, true);
  treadmill->Event(0.5f, "SetShowerTexture", "Wet");
  auto set = std::make_shared<AnimatorOverrideSet>("Treadmill");
  // Names the clip to be replaced; the shared graph is not altered. The replacement brings its own
  // length and events, so IncreaseUsingCount is no longer called.
  set->Replace("Activity", treadmill);
  animator->SetOverrideSet(set);
  animator->SetTrigger("StartActivitie");
  Frames(1, 0.01f);
  At(1.6f);  // the 1 s replacement plays 1.61 s: its event at 0.5 and 1.5
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"SetShowerTexture Wet", "SetShowerTexture Wet"}));
  EXPECT_EQ(animator->CurrentClip(), treadmill);
  // Taking the set away brings the original clip back at once, without a frame in between.
  animator->SetOverrideSet(nullptr);
  EXPECT_EQ(animator->CurrentClip(), activity);
}

TEST_F(AnimatorTest, RunBlendsTheKeyedParts) {
  SceneObject& arm = *animator->Object().Find("Arm");
  animator->SetFloat("Run", 0.25f);
  Frames(1);
  // A quarter of the way from idle to run: 0.75 * 0 + 0.25 * 2 = 0.5.
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  animator->SetFloat("Run", 1.5f);
  Frames(1);
  // A value above the last threshold is held there, so 1.5 gives the full run's 2 and not 3.
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 2, 1e-5f);
}

// A part that only one clip of a blend keys keeps its rest value in the other: the player's idle
// breathes the body's scale and its run does not, and at a full run the body must not shrink away.
TEST_F(AnimatorTest, APropertyOnlyOneClipKeysBlendsWithItsRestValue) {
  SceneObject& o = scene->CreateObject("Player");
  SceneObject& body = scene->CreateObject("Body", &o);
  // The authored scale and position are set before the animator is added; they are the rest values
  // the blend has to fall back on.
  body.GetTransform().SetLocalScale(glm::vec3(1.2f));
  body.GetTransform().SetLocalPosition({0, 0.5f, 0});
  auto breathe = Clip("Idle", 2, true);
  breathe->Key("Body", ClipProperty::LocalScale, 0, glm::vec3(2)).Key("Body", ClipProperty::LocalScale, 2, glm::vec3(2));
  auto bob = Clip("Run", 1, true);
  bob->Key("Body", ClipProperty::LocalPosition, 0, {0, 1.5f, 0}).Key("Body", ClipProperty::LocalPosition, 1, {0, 1.5f, 0});
  auto g = std::make_shared<AnimatorController>();
  g->AddFloat("Run");
  g->AddState("Locomotion").BlendBy("Run", {{0, breathe}, {1, bob}});
  Animator& a = o.AddComponent<Animator>();
  a.SetController(g);
  engine.Place(o);
  struct Case {
    float run;
    float scale;   // idle's 2 weighed against the rest 1.2
    float height;  // run's 1.5 weighed against the rest 0.5
  };
  // Back to idle last: the rest values are the authored ones, not what an earlier frame left.
  const Case cases[] = {{0, 2, 0.5f}, {0.25f, 1.8f, 0.75f}, {0.5f, 1.6f, 1}, {1, 1.2f, 1.5f}, {0.75f, 1.4f, 1.25f}, {0, 2, 0.5f}};
  // At Run 0.25 the scale is 0.75 * 2 + 0.25 * 1.2 = 1.8 and the height 0.75 * 0.5 + 0.25 * 1.5 =
  // 0.75. If a missing key counted as zero, the scale at a full run would be 0 instead of 1.2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    a.SetFloat("Run", c.run);
    // Several frames with the same value show that a blend does not build upon its own last
    // result.
    Frames(3);
    EXPECT_NEAR(body.GetTransform().LocalScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, c.height, 1e-4f);
  }
}

// A blend runs at the pace of its mix: fully at the run, the run's steps come at the run clip's own
// length and not at the long idle's, so the feet keep up with the ground.
TEST_F(AnimatorTest, ABlendPlaysAtTheLengthOfItsMix) {
  SceneObject& o = scene->CreateObject("Runner");
  SceneObject& leg = scene->CreateObject("Leg", &o);
  auto still = Clip("Idle", 2, true);
  still->Key("Leg", ClipProperty::LocalPosition, 0, {0, 0, 0});
  auto stride = Clip("Run", 0.5f, true);
  // The leg rises evenly from 0 to 1 over the 0.5 s clip, so its height is the part of the stride
  // done so far.
  stride->Key("Leg", ClipProperty::LocalPosition, 0, {0, 0, 0}).Key("Leg", ClipProperty::LocalPosition, 0.5f, {0, 1, 0});
  auto g = std::make_shared<AnimatorController>();
  g->AddFloat("Run", 1);
  g->AddState("Locomotion").BlendBy("Run", {{0, still}, {1, stride}});
  Animator& a = o.AddComponent<Animator>();
  a.SetController(g);
  engine.Place(o);
  // 0.25 s is half of the 0.5 s run clip. At the idle's 2 s length the leg would have reached an
  // eighth only.
  Frames(25, 0.01f);
  EXPECT_NEAR(leg.GetTransform().LocalPosition().y, 0.5f, 0.03f) << "half a stride in a quarter second";
  a.SetFloat("Run", 0.5f);  // halfway: one play lasts (2 + 0.5) / 2 seconds
  const float before = a.NormalizedTime();
  Frames(25, 0.01f);
  // In 0.25 s of a 1.25 s play the normalised time grows by 0.2.
  EXPECT_NEAR(a.NormalizedTime() - before, 0.25f / 1.25f, 0.01f);
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedAboutOnceAndChangeNothing) {
  struct Call {
    const char* name;
    std::function<void()> call;
  };
  const Call calls[] = {
      {"unknown float", [&] { animator->SetFloat("Speed", 1); }},
      {"unknown trigger", [&] { animator->SetTrigger("Jump"); }},
      {"bool used as a float", [&] { animator->SetFloat("Training", 1); }},
      {"float used as a trigger", [&] { animator->SetTrigger("Run"); }},
  };
  // Each case makes the same wrong call twice and may add one warning. The count is taken afresh
  // for each case, so one warning cannot hide behind another. A known parameter used as the wrong
  // type is treated like an unknown name.
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    const int before = log.Count(LogLevel::Warning);
    c.call();
    c.call();
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning), before + 1);
  }
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  EXPECT_FALSE(animator->GetBool("Training"));
}

TEST_F(AnimatorTest, AnEventNobodyOffersIsAWarning) {
  auto lonely = Clip("Lonely", 0.5f, false);
  lonely->Event(0.1f, "NoSuchOperation");
  // The state is added to the graph after the animator was given it, and no transition leads
  // there, so Play is used to enter it directly.
  graph->AddState("Lonely", lonely);
  ASSERT_TRUE(animator->Play("Lonely"));
  At(0.5f);
  EXPECT_TRUE(log.Contains("NoSuchOperation", LogLevel::Warning));
  // Play tells by its result whether the state exists.
  EXPECT_FALSE(animator->Play("Nowhere"));
}

TEST_F(AnimatorTest, AReusedCharacterStartsOverUnlessItKeepsItsState) {
  animator->SetTrigger("StartActivitie");
  animator->SetFloat("LoopSpeed", 5);
  Frames(2);
  animator->Object().SetActive(false);  // back to the pool
  animator->Object().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  // Parameters go back to the defaults of the graph as well, so the 5 set above does not pass to
  // the next user of the object.
  EXPECT_EQ(animator->GetFloat("LoopSpeed"), 1);

  animator->keepStateOnDisable = true;
  animator->SetTrigger("StartActivitie");
  Frames(1);
  animator->Object().SetActive(false);
  animator->Object().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Activity");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  // Without this, disabling the animator would put it back to the start and there would be no
  // Activity to resume.
  animator->keepStateOnDisable = true;
  animator->SetTrigger("StartActivitie");
  Frames(1);
  animator->SetEnabled(false);
  At(5);
  EXPECT_TRUE(receiver->calls.empty());
  animator->SetEnabled(true);
  At(1.0f);
  // The 5 s spent disabled are not made up for. The clip goes on from where it stood and passes
  // its event at 1 s once; the missed time would have brought more calls.
  EXPECT_EQ(receiver->calls.size(), 1u);
}

// A look at the transitions that took nothing is not repeated until something it looked at
// changes: each case idles a while (the graph quiet), changes one thing and expects the
// transition on the next frame.
TEST_F(AnimatorTest, ATransitionIsTakenTheFrameAfterWhatItWaitsOnChanges) {
  graph->AddTransition("Locomotion", "Activity").When("Training");
  graph->AddTransition("Locomotion", "End").When("Run", ConditionMode::Greater, 0.5f);
  auto shortEnd = std::make_shared<AnimatorOverrideSet>("Short");
  // A 0.1 s clip is long over after the 0.5 s that the case has spent in End, so swapping it in
  // makes the exit time due.
  shortEnd->Replace("End", Clip("ShortEnd", 0.1f, false));
  struct Case {
    const char* what;
    std::function<void(Animator&)> before, change;
    const char* expected;
  };
  // The case that adds a transition has to stay last. The graph is shared by all cases, and
  // LoopSpeed starts at 1, above the 0.5 asked for, so a case run after it would leave Locomotion
  // before its own change.
  const std::vector<Case> cases = {
      {"a bool", [](Animator&) {}, [](Animator& a) { a.SetBool("Training", true); }, "Activity"},
      {"a float crossing its threshold", [](Animator& a) { a.SetFloat("Run", 0.4f); },
       [](Animator& a) { a.SetFloat("Run", 0.6f); }, "End"},
      {"a trigger", [](Animator&) {}, [](Animator& a) { a.SetTrigger("StartActivitie"); }, "Activity"},
      {"a jump past the exit time", [](Animator& a) { a.Play("End", 0); }, [](Animator& a) { a.Play("End", 1.5f); },
       "Locomotion"},
      {"a shorter clip for the state", [](Animator& a) { a.Play("End", 0); },
       [&](Animator& a) { a.SetOverrideSet(shortEnd); }, "Locomotion"},
      {"a transition added to the graph", [](Animator&) {},
       [&](Animator&) { graph->AddTransition("Locomotion", "Activity").When("LoopSpeed", ConditionMode::Greater, 0.5f); },
       "Activity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    animator->SetOverrideSet(nullptr);
    // Setting the controller again starts the animator over with default parameters. Otherwise the
    // Training set by the first case would still be true and lead the next one to Activity instead
    // of End.
    animator->SetController(graph);
    c.before(*animator);
    Frames(30);  // 0.5 s: not yet at the end state's exit time
    const std::string before = animator->CurrentStateName();
    c.change(*animator);
    Frames(1);
    // Shows that the change caused the move and that the animator was not already in the expected
    // state during the quiet frames.
    EXPECT_NE(animator->CurrentStateName(), before);
    EXPECT_EQ(animator->CurrentStateName(), c.expected);
  }
}

}  // namespace
