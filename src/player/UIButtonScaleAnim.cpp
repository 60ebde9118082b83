/*
 * Scales a button's x and y between two sizes in answer to its pointer events. Each handler leaves
 * early for a button that is not interactable and otherwise calls ScaleTo, which replaces the
 * running tween. The down flag links the handlers: exit and enter count only during a press, and a
 * release or disabling ends it.
 */
#include "player/UIButtonScaleAnim.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"

Button* UIButtonScaleAnim::Selectable() {
  // The flag records the look-up itself, so an object without a Button is not searched again on
  // each call.
  if (!m_LookedUp) {
    selectable = GetComponent<Button>();
    m_LookedUp = true;
  }
  return selectable.Get();
}

bool UIButtonScaleAnim::Ignored() {
  Button* button = Selectable();
  return button && !button->interactable;
}

void UIButtonScaleAnim::OnEnabled() {
  Button* button = Selectable();
  if (!button) return;
  button->scalesItself = true;
  m_Down = button->onPointerDown.Subscribe([this] { OnPointerDown(); });
  m_Up = button->onPointerUp.Subscribe([this] { OnPointerUp(); });
  m_Exit = button->onPointerExit.Subscribe([this] { OnPointerExit(); });
  m_Enter = button->onPointerEnter.Subscribe([this] { OnPointerEnter(); });
}

void UIButtonScaleAnim::OnDisabled() {
  m_Down.Reset();
  m_Up.Reset();
  m_Exit.Reset();
  m_Enter.Reset();
  // A window closed by its own button (or under a held press) leaves no button shrunk or half grown
  // back for its next opening.
  if (activeTween || down) {
    if (activeTween) activeTween->Kill();
    activeTween = nullptr;
    Transform& t = target ? target->GetTransform() : GetTransform();
    t.SetLocalScale(glm::vec3(scaleFrom, scaleFrom, t.LocalScale().z));
    if (down) SetAnimatorEnabled(true);
    down = false;
  }
  if (Button* button = selectable.Get()) button->scalesItself = false;
}

void UIButtonScaleAnim::ScaleTo(float scale, float seconds) {
  if (activeTween) activeTween->Kill();
  activeTween = nullptr;
  Transform& t = target ? target->GetTransform() : GetTransform();
  const glm::vec3 goal(scale, scale, t.LocalScale().z);
  // With no tween system or no duration the goal is applied at once, so the button still ends at
  // the right size. The z scale is left as it was.
  if (!Tweens::Current() || seconds <= 0) {
    t.SetLocalScale(goal);
    return;
  }
  activeTween = Tweens::Scale(t, goal, seconds)->SetEase(ease)->SetUpdate(ignoreTimeScale);
}

void UIButtonScaleAnim::SetAnimatorEnabled(bool enabled) {
  if (!restartAnimation) return;
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(enabled);
}

void UIButtonScaleAnim::OnPointerDown() {
  if (Ignored()) return;
  // The press runs in three quarters of the release time: 0.09 seconds against 0.12 with the
  // defaults.
  ScaleTo(scaleTo, 0.75f * scaleTime);
  down = true;
  SetAnimatorEnabled(false);
}

void UIButtonScaleAnim::OnPointerExit() {
  // The down flag stays set here, so a pointer that slides back without a release shrinks the
  // button again.
  if (Ignored() || !down) return;
  ScaleTo(scaleFrom, scaleTime);
}

void UIButtonScaleAnim::OnPointerEnter() {
  if (Ignored() || !down) return;
  ScaleTo(scaleTo, scaleTime);
}

void UIButtonScaleAnim::OnPointerUp() {
  if (Ignored()) return;
  ScaleTo(scaleFrom, scaleTime);
  down = false;
  SetAnimatorEnabled(true);
}
