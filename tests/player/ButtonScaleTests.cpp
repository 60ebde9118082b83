/*
 * Checks that a held button shrinks to nine tenths of its size and grows back, first by calling
 * the animation's pointer handlers directly, then by sending pointer events through the real
 * panels. The first fixture advances its own engine with Seconds and reads the object's local
 * scale. The second hit-tests each event against the layout left by the step before, so a test has
 * to build the layout once before its first Frame call.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "player/OptionPanel.h"
#include "player/PanelFixture.h"
#include "player/UIButtonScaleAnim.h"
#include "support/EngineFixture.h"

namespace {

class ButtonScaleTest : public EngineFixture {
 protected:
  ButtonScaleTest() {
    SceneObject& o = scene->CreateObject("Button");
    button = &o.AddComponent<Button>();
    animator = &o.AddComponent<Animator>();
    anim = &o.AddComponent<UIButtonScaleAnim>();
    anim->scaleTime = 0.2f;
    engine.Place(o);
  }
  float Scale() const { return anim->Object().GetTransform().LocalScale().x; }

  // Declared here, it is built after the base class's engine that it refers to and destroyed
  // before it.
  Tweens tweens{engine};
  Button* button = nullptr;
  Animator* animator = nullptr;
  UIButtonScaleAnim* anim = nullptr;
};

// The press has to be at 0.9 after 0.15 s already, while the later steps get the full 0.2 s. The
// animator is off from the press on and comes back in the release call itself, before the scale
// has settled.
TEST_F(ButtonScaleTest, PressDragOffAndBackShrinksRestoresAndShrinksAgainAndReleaseSettles) {
  anim->OnPointerDown();
  EXPECT_FALSE(animator->IsEnabled());
  Seconds(0.15);  // three quarters of the scale time
  EXPECT_NEAR(Scale(), 0.9f, 1e-4);
  anim->OnPointerExit();
  Seconds(0.2);
  EXPECT_NEAR(Scale(), 1, 1e-4);
  anim->OnPointerEnter();
  Seconds(0.2);
  EXPECT_NEAR(Scale(), 0.9f, 1e-4);
  anim->OnPointerUp();
  EXPECT_TRUE(animator->IsEnabled());
  EXPECT_FALSE(anim->IsHeld());
  Seconds(0.2);
  EXPECT_NEAR(Scale(), 1, 1e-4);
}

// The comparison is exact, and 0.3 s outlasts the 0.2 s scale time, so even a tween that barely
// moves the scale fails here.
TEST_F(ButtonScaleTest, ThePointerMovingOverAButtonThatIsNotHeldChangesNothing) {
  anim->OnPointerEnter();
  anim->OnPointerExit();
  Seconds(0.3);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(ButtonScaleTest, AButtonThatCannotBePressedIgnoresThePointer) {
  button->interactable = false;
  anim->OnPointerDown();
  Seconds(0.3);
  EXPECT_EQ(Scale(), 1);
  EXPECT_TRUE(animator->IsEnabled());
  EXPECT_FALSE(anim->IsHeld());
}

// The panels' buttons as the game builds them, pressed through the pointer as a player would: the
// press animation on the settings button is what shrinks it, once (the interface layer leaves the
// size to it), and the click still opens the options window.
class PanelButtonPressTest : public PanelFixture {
 protected:
  // Input is shared by the whole process, so it is cleared on both sides of a test to keep a held
  // pointer from leaking into or out of it.
  PanelButtonPressTest() { Input::Reset(); }
  ~PanelButtonPressTest() override { Input::Reset(); }
  // One frame in the order the test relies on: the event is recorded, the pointer resolves it
  // against the previous layout, pending clicks fire, the engine advances the animation, and the
  // layout is rebuilt with the pressed widget for the next call.
  void Frame(const char* what, glm::vec2 at) {
    Input::BeginFrame();
    if (std::string(what) == "down") Input::PointerPressed(at);
    if (std::string(what) == "move") Input::PointerMoved(at);
    if (std::string(what) == "up") Input::PointerReleased(at);
    pointer.Update(layout);
    pointer.FirePending();
    run->Frames(1);
    layout.Build(*run->engine, view, pointer.Pressed());
  }
  glm::vec2 Size(const SceneObject& o) {
    auto r = layout.RectOf(o);
    EXPECT_TRUE(r.has_value());
    return r ? r->second - r->first : glm::vec2(0);
  }
  UiView view;
  UiLayout layout;
  UiPointer pointer;
};

TEST_F(PanelButtonPressTest, TheSettingsButtonShrinksWhileHeldByItsOwnAnimationAndTheClickStillOpensTheOptions) {
  SceneObject& settings = SettingsButton().Object();
  ASSERT_NE(settings.GetComponent<UIButtonScaleAnim>(), nullptr);
  run->Frames(1);
  layout.Build(*run->engine, view);
  const glm::vec2 resting = Size(settings);
  auto r = layout.RectOf(settings);
  ASSERT_TRUE(r.has_value());
  const glm::vec2 centre = (r->first + r->second) * 0.5f;

  Frame("down", centre);
  for (int i = 0; i < 20; ++i) Frame("move", centre);
  EXPECT_NEAR(settings.GetTransform().LocalScale().x, 0.9f, 1e-3);
  // A second shrink by the same factor on top of this one would give 0.81 of the resting width,
  // well outside the tolerance.
  EXPECT_NEAR(Size(settings).x, resting.x * 0.9f, 0.5f) << "shrunk by the animation alone";
  Frame("move", {5, 5});  // off the button: it grows back while still held
  for (int i = 0; i < 20; ++i) Frame("move", {5, 5});
  EXPECT_NEAR(settings.GetTransform().LocalScale().x, 1, 1e-3);
  // The pointer returns before the release, so that the release lands on the button and counts as
  // a click.
  Frame("move", centre);
  Frame("up", centre);
  for (int i = 0; i < 20; ++i) Frame("move", centre);
  EXPECT_NEAR(settings.GetTransform().LocalScale().x, 1, 1e-3);
  EXPECT_TRUE(run->options->IsPanelOpen());
}

TEST_F(PanelButtonPressTest, AWindowClosedByItsOwnButtonOpensAgainWithTheButtonAtItsSize) {
  run->options->ActivatePanel();
  run->Frames(40);
  layout.Build(*run->engine, view);
  SceneObject& close = *run->panels->Find("OptionsWindow/Close");
  auto r = layout.RectOf(close);
  ASSERT_TRUE(r.has_value());
  const glm::vec2 centre = (r->first + r->second) * 0.5f;
  Frame("down", centre);
  for (int i = 0; i < 3; ++i) Frame("move", centre);
  Frame("up", centre);
  ASSERT_FALSE(run->options->IsPanelOpen());
  run->Frames(2);
  run->options->ActivatePanel();
  // No frame runs between the opening and this check, so the scale has to be whole by the time
  // ActivatePanel returns.
  EXPECT_NEAR(close.GetTransform().LocalScale().x, 1, 1e-4);
}

}  // namespace
