/*
 * Feeds pointer and key events to a joystick and reads its axes after the engine has run a frame.
 * The helpers keep one order: open the input frame, report the events, then run the engine so the
 * stick sees them. Input is shared by all tests, so the fixture resets it before and after each
 * one. The cases cover drags, keys, disabling, presses claimed by the interface and the DPI scale.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "support/EngineFixture.h"

namespace {
class JoystickTest : public EngineFixture {
 protected:
  JoystickTest() {
    Input::Reset();
    stick = &Make("Joystick").AddComponent<Joystick>();
    stick->radius = 100;
    stick->deadZone = 0.2f;
  }
  ~JoystickTest() override { Input::Reset(); }
  // One frame in which the pointer goes down at `from` and is dragged to `to`.
  void Drag(glm::vec2 from, glm::vec2 to) {
    Input::BeginFrame();
    Input::PointerPressed(from);
    Input::PointerMoved(to);
    Frames(1);
  }
  // Moves the pointer without a new press, so whatever press is already down goes on.
  void Hold(glm::vec2 to) {
    Input::BeginFrame();
    Input::PointerMoved(to);
    Frames(1);
  }
  void Release() {
    Input::BeginFrame();
    // Releasing at the last known position adds no travel of its own.
    Input::PointerReleased(Input::PointerPosition());
    Frames(1);
  }
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragFromWhereThePointerWentDownGivesAxes) {
  struct Case {
    const char* what;
    glm::vec2 drag;  // screen points from the press, y down
    // Past the dead zone the range is stretched back to 0..1: a drag of 60 at radius 100 gives
    // (0.6 - 0.2) / 0.8 = 0.5. The vertical axis is the screen's y turned over.
    glm::vec2 axes;
  } cases[] = {
      {"right, full", {100, 0}, {1, 0}},
      {"up the screen is +vertical", {0, -100}, {0, 1}},
      {"down the screen is -vertical", {0, 100}, {0, -1}},
      {"beyond the radius clamps to 1", {300, 0}, {1, 0}},
      {"inside the dead zone reads 0", {19, 0}, {0, 0}},
      {"past the dead zone is rescaled", {60, 0}, {0.5f, 0}},
      {"diagonal keeps length 1", {300, -300}, {0.7071f, 0.7071f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 origin(400, 300);
    Drag(origin, origin + c.drag);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Origin(), origin);  // the stick floats to the press
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
    // Without the release, the next case would not begin with a fresh press and the origin would
    // not be set anew.
    Release();
    EXPECT_EQ(stick->Axes(), glm::vec2(0));
    EXPECT_FALSE(stick->IsHeld());
  }
}

TEST_F(JoystickTest, KeysDriveTheSameAxes) {
  struct Case {
    std::vector<Key> keys;
    glm::vec2 axes;
  } cases[] = {
      {{Key::W}, {0, 1}},
      {{Key::Up}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::A}, {-1, 0}},
      {{Key::Right}, {1, 0}},
      {{Key::W, Key::D}, {0.7071f, 0.7071f}},
      {{Key::A, Key::D}, {0, 0}},  // opposite keys cancel
  };
  for (const Case& c : cases) {
    // Clears the keys of the previous case, which would otherwise still be down.
    Input::Reset();
    for (Key k : c.keys) Input::SetKey(k, true);
    // Keys are a held state, so they are still down after the new input frame begins.
    Input::BeginFrame();
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
  }
}

TEST_F(JoystickTest, DisabledStickReadsZeroAndWaitsForAFreshPress) {
  Drag({100, 100}, {200, 100});
  ASSERT_EQ(stick->Horizontal(), 1);
  stick->SetEnabled(false);
  Hold({200, 100});
  EXPECT_EQ(stick->Axes(), glm::vec2(0));
  stick->SetEnabled(true);
  Hold({200, 100});
  EXPECT_EQ(stick->Axes(), glm::vec2(0));  // the held press began while it was locked
  Release();
  Drag({100, 100}, {200, 100});
  EXPECT_EQ(stick->Horizontal(), 1);
}

TEST_F(JoystickTest, PressTakenByTheInterfaceNeverSteers) {
  Input::BeginFrame();
  Input::PointerPressed({50, 50});
  // The claim comes before the engine's frame, so the stick finds the press already taken.
  Input::ClaimPointer();
  Input::PointerMoved({150, 50});
  Frames(1);
  EXPECT_FALSE(stick->IsHeld());
  // The claim has to outlast its frame: dragging on with the same press still must not steer.
  Hold({150, 50});
  EXPECT_EQ(stick->Axes(), glm::vec2(0));
}

TEST_F(JoystickTest, DpiScaleWidensTheTravel) {
  stick->SetDpiScale(2);
  Drag({0, 0}, {100, 0});
  // Scale 2 doubles the travel from 100 to 200 points, so a drag of 100 is half way and reads
  // 0.375 after the dead zone.
  EXPECT_NEAR(stick->Horizontal(), (0.5f - 0.2f) / 0.8f, 1e-4f);
}
}  // namespace
