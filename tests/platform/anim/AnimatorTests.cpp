#include <gtest/gtest.h>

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
    end->Event(0.9f, "LeaveGymActivation");
    activity->Event(1.0f, "IncreaseUsingCount");
    idle->Key("Arm", ClipProperty::LocalPosition, 0, {0, 0, 0}).Key("Arm", ClipProperty::LocalPosition, 1, {0, 0, 0});
    run->Key("Arm", ClipProperty::LocalPosition, 0, {0, 2, 0}).Key("Arm", ClipProperty::LocalPosition, 1, {0, 2, 0});

    graph = std::make_shared<AnimatorController>();
    graph->AddFloat("Run").AddFloat("LoopSpeed", 1).AddBool("Training").AddTrigger("StartActivitie").AddTrigger("EndActivitie");
    graph->AddState("Locomotion").BlendBy("Run", {{0, idle}, {1, run}});
    graph->AddState("Activity", activity).speedParameter = "LoopSpeed";
    graph->AddState("End", end);
    graph->AddTransition("", "Activity").When("StartActivitie");
    graph->AddTransition("Activity", "End").When("EndActivitie");
    graph->AddTransition("End", "Locomotion").AfterExitTime(1);

    SceneObject& o = scene->CreateObject("Customer");
    scene->CreateObject("Arm", &o);
    animator = &o.AddComponent<Animator>();
    receiver = &o.AddComponent<Receiver>();
    animator->SetController(graph);
    engine.Place(o);
  }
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
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "End") << "the old trigger was still set";
  animator->SetTrigger("StartActivitie");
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
  At(2.0f);                            // 10 s of clip: five plays
  EXPECT_EQ(receiver->calls.size(), 5u);
  receiver->calls.clear();
  animator->SetFloat("LoopSpeed", 1);
  animator->speed = 0;
  At(3.0f);
  EXPECT_TRUE(receiver->calls.empty()) << "speed 0 holds the clip";
  EXPECT_EQ(animator->GetFloat("LoopSpeed"), 1);
}

TEST_F(AnimatorTest, OverrideSetsReplaceClipsByName) {
  auto treadmill = Clip("TreadmillActivity", 1, true);
  treadmill->Event(0.5f, "SetShowerTexture", "Wet");
  auto set = std::make_shared<AnimatorOverrideSet>("Treadmill");
  set->Replace("Activity", treadmill);
  animator->SetOverrideSet(set);
  animator->SetTrigger("StartActivitie");
  Frames(1, 0.01f);
  At(1.6f);  // the 1 s replacement plays 1.61 s: its event at 0.5 and 1.5
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"SetShowerTexture Wet", "SetShowerTexture Wet"}));
  EXPECT_EQ(animator->CurrentClip(), treadmill);
  animator->SetOverrideSet(nullptr);
  EXPECT_EQ(animator->CurrentClip(), activity);
}

TEST_F(AnimatorTest, RunBlendsTheKeyedParts) {
  SceneObject& arm = *animator->Object().Find("Arm");
  animator->SetFloat("Run", 0.25f);
  Frames(1);
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  animator->SetFloat("Run", 1.5f);
  Frames(1);
  EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 2, 1e-5f);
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
  graph->AddState("Lonely", lonely);
  ASSERT_TRUE(animator->Play("Lonely"));
  At(0.5f);
  EXPECT_TRUE(log.Contains("NoSuchOperation", LogLevel::Warning));
  EXPECT_FALSE(animator->Play("Nowhere"));
}

TEST_F(AnimatorTest, AReusedCharacterStartsOverUnlessItKeepsItsState) {
  animator->SetTrigger("StartActivitie");
  animator->SetFloat("LoopSpeed", 5);
  Frames(2);
  animator->Object().SetActive(false);  // back to the pool
  animator->Object().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  EXPECT_EQ(animator->GetFloat("LoopSpeed"), 1);

  animator->keepStateOnDisable = true;
  animator->SetTrigger("StartActivitie");
  Frames(1);
  animator->Object().SetActive(false);
  animator->Object().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Activity");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  animator->keepStateOnDisable = true;
  animator->SetTrigger("StartActivitie");
  Frames(1);
  animator->SetEnabled(false);
  At(5);
  EXPECT_TRUE(receiver->calls.empty());
  animator->SetEnabled(true);
  At(1.0f);
  EXPECT_EQ(receiver->calls.size(), 1u);
}

}  // namespace
