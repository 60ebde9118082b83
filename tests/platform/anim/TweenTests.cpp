/*
 * Runs tweens against a live engine and checks where they leave their targets and which callbacks
 * they fire. A test starts tweens through static calls on Tweens, advances the clock in fixed
 * steps with Frames or Seconds, then reads back the transform, widget or counter the tween was
 * writing. The static calls act on the Tweens object held by the fixture, whose running count
 * shows what is still being stepped. Later tests cover sequences, which step their own members,
 * and coroutines that wait for a tween to end.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/anim/Tweens.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace {

// Adds nothing to Component; it gives the coroutine test an object to call StartRoutine on.
class Host : public Component {};

class TweenTest : public EngineFixture {
 protected:
  // Member order matters: the engine comes from the base class and so exists first, and t is bound
  // through box, which must be initialised before it.
  Tweens tweens{engine};
  SceneObject& box = Make("Box");
  Transform& t = box.GetTransform();
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsOnTheGoal) {
  auto tw = Tweens::Move(t, {6, 0, 0}, 1.0f)->SetEase(Ease::InQuad);
  Frames(30);
  // 30 frames of 1/60 s are half of the one second, and InQuad squares that: 0.5 * 0.5 = 0.25 of
  // the way, so x is 1.5.
  EXPECT_NEAR(t.Position().x, 6 * 0.25f, 1e-3f);
  Frames(30);
  ExpectNear(t.Position(), {6, 0, 0});
  EXPECT_TRUE(tw->IsDone());
  EXPECT_TRUE(tw->IsComplete());
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  Tweens::Move(t, {2, 0, 0}, 0.5f)->SetEase(Ease::Linear);
  // At 0.5 s the first tween has reached x = 2, and this one takes (2, 0, 0) as its start. At 0.75
  // s it is halfway, at (2, 0, 2). A start taken at creation would give x = 1 there.
  auto second = Tweens::Move(t, {2, 0, 4}, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
  Seconds(0.75);
  // The second tween starts where the first left the box, not where the box stood at first.
  ExpectNear(t.Position(), {2, 0, 2}, 1e-3f);
  Seconds(0.25);
  ExpectNear(t.Position(), {2, 0, 4});
}

TEST_F(TweenTest, JumpRisesByTheHeightAtTheTopOfEachHopAndLands) {
  // Two hops share the second, so each lasts 0.5 s and covers 2 units of x; the first peaks at
  // 0.25 s with x = 1 and y = 2.
  Tweens::Jump(t, {4, 0, 0}, 2, 2, 1.0f)->SetEase(Ease::Linear);
  Seconds(0.25);
  ExpectNear(t.Position(), {1, 2, 0}, 1e-3f);  // top of the first hop
  Seconds(0.25);
  ExpectNear(t.Position(), {2, 0, 0}, 1e-3f);  // touches down between the hops
  Seconds(0.5);
  ExpectNear(t.Position(), {4, 0, 0});
}

// One row of the loop table: loops of -1 never ends, seconds is how long the row is played, and
// steps counts the plays finished by then.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  double seconds;
  float expectedX;
  bool done;
  int steps;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  const LoopCase cases[] = {
      {"two restarts end on the goal", 2, LoopType::Restart, 1.0, 1, true, 2},
      {"two yoyo plays end at the start", 2, LoopType::Yoyo, 1.0, 0, true, 2},
      {"three yoyo plays end on the goal", 3, LoopType::Yoyo, 1.5, 1, true, 3},
      {"yoyo for ever is on its way back", -1, LoopType::Yoyo, 0.75, 0.5f, false, 1},
      {"restart for ever is on its way out again", -1, LoopType::Restart, 1.25, 0.5f, false, 2},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is shared by the rows and a tween starts from the current position, so each row must
    // put it back at zero.
    t.SetPosition({0, 0, 0});
    int steps = 0;
    // For the endless yoyo, 0.75 s is one 0.5 s play out and half a play back: x = 0.5 after one
    // step. The endless restart at 1.25 s has finished two plays and is halfway through the third.
    auto tw = Tweens::Move(t, {1, 0, 0}, 0.5f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
    tw->OnStepComplete([&] { ++steps; });
    Seconds(c.seconds, 1.0f / 40);
    EXPECT_NEAR(t.Position().x, c.expectedX, 1e-3f);
    EXPECT_EQ(tw->IsDone(), c.done);
    EXPECT_EQ(steps, c.steps);
    // Ends the endless rows before steps, which their callback holds by reference, goes out of
    // scope, and before the next row moves the same box.
    tw->Kill();
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
  auto scaled = Tweens::Move(t, {1, 0, 0}, 0.5f);
  SceneObject& other = Make("Other");
  // SetUpdate(true) puts the tween on unscaled time, as the last argument of DelayedCall does
  // below, so a time scale of 0 does not hold it.
  auto unscaled = Tweens::Move(other.GetTransform(), {1, 0, 0}, 0.5f)->SetUpdate(true);
  bool called = false;
  Tweens::DelayedCall(0.3f, [&] { called = true; }, true);
  Time::SetTimeScale(0);
  Seconds(0.6);
  // The scale is set through a static call rather than on an object of this test, so it is put
  // back here.
  Time::SetTimeScale(1);
  EXPECT_FALSE(scaled->HasStarted() && scaled->IsDone());
  EXPECT_NEAR(t.Position().x, 0, 1e-6f);
  EXPECT_TRUE(unscaled->IsDone());
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, KillByTargetOrIdWithOrWithoutCompleting) {
  SceneObject& other = Make("Other");
  int completed = 0, killed = 0;
  Tweens::Move(t, {5, 0, 0}, 1)->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
  Tweens::Scale(t, 3, 1)->OnComplete([&] { ++completed; });
  Tweens::Move(other.GetTransform(), {5, 0, 0}, 1)->SetId(1111);
  Frames(10);
  // Both tweens on the box go, the move and the scale, but only the move has an OnKill action, so
  // killed is 1. Without the complete flag no OnComplete runs and the box stays part-way.
  EXPECT_EQ(Tweens::Kill(t), 2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_LT(t.Position().x, 5);
  EXPECT_TRUE(Tweens::IsTweening(other.GetTransform()));

  // With true the tween is first taken to its goal, so the object stands at x = 5 although only 10
  // of its 60 frames have run.
  EXPECT_EQ(Tweens::KillById(1111, true), 1);
  ExpectNear(other.GetTransform().Position(), {5, 0, 0});
  EXPECT_FALSE(Tweens::IsTweening(other.GetTransform()));
  EXPECT_EQ(Tweens::KillById(0), 0) << "id 0 means no id";
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsQuietly) {
  SceneObject& doomed = Make("Doomed");
  bool completed = false;
  auto tw = Tweens::Move(doomed.GetTransform(), {1, 0, 0}, 1)->OnComplete([&] { completed = true; });
  Frames(2);
  engine.Destroy(doomed);
  Frames(2);
  // Losing the target counts as done but not as complete, so code that waits on the tween is
  // released while OnComplete stays silent.
  EXPECT_TRUE(tw->IsDone());
  EXPECT_FALSE(completed);
}

// A run that draws nothing leaves the decorations standing: a cosmetic tween holds still (the
// game's own tweens beside it run on), still ends with its object, and goes on where it stood once
// it is seen again.
TEST_F(TweenTest, UnseenCosmeticTweensStandStillAndStillEndWithTheirObject) {
  // The switch is static and the test ends with it off, so the destructor turns it on again
  // however the test is left.
  struct SeenAgain {
    ~SeenAgain() { Tweens::SetCosmeticShown(true); }
  } seenAgain;
  SceneObject& arrow = Make("Arrow");
  auto spin = Tweens::MoveY(arrow.GetTransform(), 2, 1)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
  auto game = Tweens::Move(t, {4, 0, 0}, 1)->SetEase(Ease::Linear);
  Tweens::SetCosmeticShown(false);
  Seconds(0.5);
  EXPECT_EQ(arrow.GetTransform().Position().y, 0) << "unseen: stands still";
  EXPECT_NEAR(t.Position().x, 2, 1e-3f) << "the game's tween runs on";
  Tweens::SetCosmeticShown(true);
  Seconds(0.5);
  // Half of the one-second rise to 2 is 1. Had the hidden half second counted, y would already be
  // 2.
  EXPECT_NEAR(arrow.GetTransform().Position().y, 1, 1e-3f) << "seen again: goes on from its start";
  Tweens::SetCosmeticShown(false);
  engine.Destroy(arrow);
  Frames(2);
  EXPECT_TRUE(spin->IsDone()) << "its object gone, it ends though unseen";
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, RotationTakesTheShortWayOrSpinsBeyondAFullTurn) {
  t.SetEulerAngles({0, 350, 0});
  Tweens::Rotate(t, {0, 10, 0}, 1)->SetEase(Ease::Linear);
  Seconds(0.5);
  const float yaw = t.EulerAngles().y;
  // From 350 to 10 the short way is 20 degrees, with its middle at the wrap, which may read as
  // just above 0 or just below 360.
  EXPECT_TRUE(std::abs(yaw) < 0.1f || std::abs(yaw - 360) < 0.1f) << yaw;  // through 0, not 180
  Seconds(0.5);

  SceneObject& arrow = Make("Arrow");
  float maxStep = 0, last = 0, turned = 0;
  // 720 degrees ends in the orientation it began with, so a short-way rotation would not turn at
  // all; Beyond360 keeps both full turns.
  auto spin = Tweens::LocalRotate(arrow.GetTransform(), {0, 720, 0}, 1, RotateMode::Beyond360)->SetEase(Ease::Linear);
  spin->OnUpdate([&] {
    glm::vec3 f = arrow.GetTransform().Forward();
    const float a = std::atan2(f.x, f.z) * 180 / 3.14159265f;
    // atan2 jumps from 180 to -180, so the difference is brought back into that range: 180 to -168
    // gives -348, which becomes 12. At 60 frames each step is 12 degrees, well under the limit of
    // 20.
    float d = a - last;
    while (d < -180) d += 360;
    while (d > 180) d -= 360;
    turned += d;
    maxStep = std::max(maxStep, std::abs(d));
    last = a;
  });
  Seconds(1);
  EXPECT_NEAR(turned, 720, 1.0f);
  EXPECT_LT(maxStep, 20.0f);
}

TEST_F(TweenTest, WidgetAndSetterTweens) {
  SceneObject& ui = Make("Panel");
  auto& group = ui.AddComponent<CanvasGroup>();
  auto& image = ui.AddComponent<Image>();
  group.alpha = 0;
  float mixer = 1500;
  Tweens::Fade(group, 1, 0.25f);
  Tweens::Color(image, {1, 0, 0, 0.5f}, 0.25f)->SetEase(Ease::Linear);
  // The getter supplies the start value and the setter receives each new one; both hold mixer by
  // reference, so it must outlive the tween.
  Tweens::To([&] { return mixer; }, [&](float v) { mixer = v; }, 22000, 0.25f);
  Frames(15, 1.0f / 120);
  // 15 frames of 1/120 s are half of 0.25 s. Only the colour has a linear ease, so only it is
  // checked midway.
  EXPECT_NEAR(image.color.g, 0.5f, 0.02f);
  Frames(15, 1.0f / 120);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(mixer, 22000);
  EXPECT_EQ(Tweens::Kill(group), 0);
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertIntervalsAndCallbacks) {
  std::vector<std::string> log;
  SceneObject& other = Make("Other");
  auto seq = Tweens::NewSequence();
  // Move fills 0 to 0.5 s and the joined scale starts with it, ending at 0.25 s. The interval runs
  // to 1.0 s, where the callback fires, and the second move ends at 1.5 s. Insert places its
  // member at 0.1 s from the start without lengthening the whole.
  seq->Append(Tweens::Move(t, {1, 0, 0}, 0.5f)->OnComplete([&] { log.push_back("move"); }))
      ->Join(Tweens::Scale(t, 2, 0.25f)->OnComplete([&] { log.push_back("scale"); }))
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { log.push_back("callback"); })
      ->Append(Tweens::Move(other.GetTransform(), {0, 0, 1}, 0.5f))
      ->Insert(0.1f, Tweens::DelayedCall(0, [&] { log.push_back("inserted"); }));
  bool done = false;
  seq->OnComplete([&] { done = true; });
  EXPECT_EQ(tweens.RunningCount(), 1u) << "members are stepped by their sequence";
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  Seconds(0.75);
  EXPECT_EQ(log, (std::vector<std::string>{"inserted", "scale", "move"}));
  EXPECT_NEAR(other.GetTransform().Position().z, 0, 1e-6f);
  Seconds(0.5);
  EXPECT_EQ(log.back(), "callback");
  EXPECT_FALSE(done);
  Seconds(0.3);
  EXPECT_TRUE(done);
  ExpectNear(other.GetTransform().Position(), {0, 0, 1});
}

TEST_F(TweenTest, ASequenceLoopingForEverPlaysFromItsStartEachTime) {
  // The press-me pulse: a pause, then four scale steps, again and again.
  auto seq = Tweens::NewSequence();
  seq->AppendInterval(1.5f)
      ->Append(Tweens::Scale(t, 1.1f, 0.2f))
      ->Append(Tweens::Scale(t, 1.0f, 0.15f))
      ->Append(Tweens::Scale(t, 1.1f, 0.15f))
      ->Append(Tweens::Scale(t, 1.0f, 0.25f));
  seq->SetLoops(-1)->SetId(1111);
  // 2.25 + 1.5 + 0.2 = 3.95 s, which is 395 frames of 0.01 s.
  Frames(395, 0.01f);  // one round of 2.25 s, then the pause and the first step again
  const float peak = t.LocalScale().x;
  EXPECT_NEAR(peak, 1.1f, 1e-3f) << "the second round reaches the first peak again";
  Frames(10, 0.01f);
  EXPECT_LT(t.LocalScale().x, 1.09f);
  // The members were not given the id and are not counted: the sequence is killed as one.
  EXPECT_EQ(Tweens::KillById(1111), 1);
}

TEST_F(TweenTest, CompletingASequenceRunsItToItsEndOnceAndADestroyedMemberIsSkipped) {
  SceneObject& doomed = Make("Doomed");
  int callbacks = 0, completed = 0;
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Move(doomed.GetTransform(), {0, 0, 9}, 0.5f))
      ->Append(Tweens::Move(t, {3, 0, 0}, 0.5f))
      ->AppendCallback([&] { ++callbacks; })
      ->Append(Tweens::Scale(t, 2, 0.5f));
  seq->OnComplete([&] { ++completed; });
  Frames(6);
  engine.Destroy(doomed);
  Frames(30);  // 0.6 s in: the second move has begun
  EXPECT_FALSE(seq->IsDone()) << "the rest goes on without the destroyed member";
  EXPECT_GT(t.Position().x, 0);
  // Plays the remaining members and the callback within this call, so the checks need no further
  // frame. The 60 frames afterwards show that nothing fires a second time.
  seq->Complete();
  ExpectNear(t.Position(), {3, 0, 0});
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completed, 1);
  Frames(60);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completed, 1);
}

// The sequence pointer is taken by value, so the suspended coroutine keeps it alive; after is a
// reference, so the caller's flag must outlive the coroutine.
Routine AwaitSequence(SequencePtr seq, bool& after) {
  co_await WaitFor(std::static_pointer_cast<Tween>(seq));
  after = true;
}

TEST_F(TweenTest, ARoutineAwaitsASequenceOrAKilledTween) {
  auto& host = Make("Host").AddComponent<Host>();
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Move(t, {1, 0, 0}, 0.5f));
  bool after = false;
  host.StartRoutine(AwaitSequence(seq, after));
  Seconds(0.4);
  EXPECT_FALSE(after);
  Seconds(0.2);
  EXPECT_TRUE(after);

  auto tw = Tweens::Move(t, {3, 0, 0}, 10);
  bool after2 = false;
  // The lambda captures nothing on purpose: its parameters are kept in the coroutine frame, while
  // the closure itself is gone before the routine resumes.
  host.StartRoutine([](TweenPtr tw, bool& a) -> Routine {
    co_await WaitFor(tw);
    a = true;
  }(tw, after2));
  Frames(2);
  tw->Kill();
  Frames(1);
  EXPECT_TRUE(after2);
}

TEST_F(TweenTest, ZeroDurationAndCompletionActionsThatStartNewTweens) {
  int chained = 0;
  // The completion action starts a tween while tweens are being stepped. The new one does not move
  // the box in that same frame, so the scale still reads 0.5 after one frame.
  Tweens::Scale(t, 0.5f, 0)->OnComplete([&] {
    ++chained;
    Tweens::Scale(t, 2, 0.1f)->OnComplete([&] { ++chained; });
  });
  Frames(1);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 0.5f);
  EXPECT_EQ(chained, 1);
  Seconds(0.2);
  EXPECT_EQ(chained, 2);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2);
}

}  // namespace
