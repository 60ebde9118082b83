/*
 * Steps coroutine routines frame by frame on a Host component and checks when each one resumes,
 * finishes or is stopped. StartRoutine runs a routine up to its first wait at once; after that it
 * advances only as the fixture's Frames or Seconds move the engine on. The routines report through
 * references to the test's locals.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

class Host : public Component {};

class RoutineTest : public EngineFixture {
 protected:
  Host& host = Make("Host").AddComponent<Host>();
};

Routine Waiter(std::vector<std::string>& out, double seconds) {
  out.push_back("begin");
  co_await Wait(seconds);
  out.push_back("waited");
  co_await NextFrame();
  out.push_back("next");
}

TEST_F(RoutineTest, WaitCountsScaledSecondsAndNextFrameOneFrame) {
  std::vector<std::string> out;
  auto h = host.StartRoutine(Waiter(out, 0.5));
  EXPECT_EQ(out, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
  // Half a second is 30 frames of 1/60 s, so after 29 the wait must still hold and the next one
  // must end it.
  Frames(29);
  EXPECT_EQ(out.size(), 1u);
  Frames(1);
  EXPECT_EQ(out.size(), 2u);
  Frames(1);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_TRUE(h.IsDone());
}

Routine RealtimeWaiter(bool& done) {
  co_await WaitRealtime(1.0);
  done = true;
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTheTimeScale) {
  bool scaled = false, real = false;
  // The flag is a parameter and not a capture: the lambda object is gone after this statement,
  // while parameters live on in the coroutine's frame.
  host.StartRoutine([](bool& d) -> Routine {
    co_await Wait(1.0);
    d = true;
  }(scaled));
  host.StartRoutine(RealtimeWaiter(real));
  Time::SetTimeScale(0);
  Seconds(1.1);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
}

Routine Child(int& steps) {
  ++steps;
  co_await NextFrame();
  ++steps;
}
Routine Parent(int& steps, bool& after) {
  co_await Child(steps);
  after = true;
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  int steps = 0;
  bool after = false;
  host.StartRoutine(Parent(steps, after));
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(after);
  // The child's frame wait has to end before the parent can resume, so two frames are allowed for
  // both.
  Frames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, WaitUntilAndAwaitingAnotherRoutine) {
  bool flag = false, gotFlag = false, gotOther = false;
  auto first = host.StartRoutine([](bool& f, bool& g) -> Routine {
    co_await WaitUntil([&] { return f; });
    g = true;
  }(flag, gotFlag));
  host.StartRoutine([](RoutineHandle other, bool& g) -> Routine {
    co_await other;
    g = true;
  }(first, gotOther));
  Frames(3);
  EXPECT_FALSE(gotFlag);
  flag = true;
  Frames(2);
  EXPECT_TRUE(gotFlag);
  EXPECT_TRUE(gotOther);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  int ticks = 0;
  auto loop = [](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame();
    }
  };
  auto h = host.StartRoutine(loop(ticks));
  Frames(3);
  const int seen = ticks;
  host.Object().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, seen) << "deactivating the object stops its routines";
  EXPECT_TRUE(h.IsDone());

  SceneObject& other = Make("Other");
  auto& h2owner = other.AddComponent<Host>();
  int ticks2 = 0;
  auto h2 = h2owner.StartRoutine(loop(ticks2));
  engine.Destroy(other);
  Frames(3);
  EXPECT_TRUE(h2.IsDone());
  // The start itself makes the first tick; the bound leaves room for one more before the
  // destruction takes hold.
  EXPECT_LE(ticks2, 2);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
  int a = 0, b = 0;
  auto loop = [](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame();
    }
  };
  auto ha = host.StartRoutine(loop(a));
  host.StartRoutine(loop(b));
  host.StopRoutine(ha);
  Frames(3);
  EXPECT_EQ(a, 1);
  // One tick comes from the start and three from the frames; a got only the tick from its start.
  EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
  auto h = host.StartRoutine([]() -> Routine {
    // The wait puts the throw inside a later frame, not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("routine failed here");
  }());
  Frames(2);
  EXPECT_TRUE(h.IsDone());
  EXPECT_TRUE(log.Contains("routine failed here", LogLevel::Error));
}

}  // namespace
