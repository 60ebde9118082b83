/*
 * Checks how a button shrinks and recovers under the pointer. The pointer callbacks are called
 * straight on the scaling component, Seconds() lets the tweens run, and then the x scale, the
 * animator's enabled flag and the held flag are compared. Button, animator and scaler sit on one
 * object, which is placed only after the scale time is set.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Widgets.h"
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

  Tweens tweens{engine};
  Button* button = nullptr;
  Animator* animator = nullptr;
  UIButtonScaleAnim* anim = nullptr;
};

TEST_F(ButtonScaleTest, PressDragOffAndBackShrinksRestoresAndShrinksAgainAndReleaseSettles) {
  anim->OnPointerDown();
  EXPECT_FALSE(animator->IsEnabled());
  Seconds(0.15);  // three quarters of the scale time
  EXPECT_NEAR(Scale(), 0.9f, 1e-4);
  // Leaving restores the size without ending the press, so coming back shrinks the button again
  // with no second OnPointerDown.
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

}  // namespace
