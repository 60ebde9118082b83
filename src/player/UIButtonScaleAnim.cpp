/*
 * Turns pointer events into scale tweens. Press and re-entry aim at scaleTo, while exit and
 * release aim at scaleFrom. ScaleTo kills the running tween before it starts another, so two never
 * write the same scale. The down flag, set by a press, lets enter and exit act until release.
 */
#include "player/UIButtonScaleAnim.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"

bool UIButtonScaleAnim::Ignored() {
  if (!m_LookedUp) {
    selectable = GetComponent<Button>();
    m_LookedUp = true;
  }
  return selectable && !selectable->interactable;
}

void UIButtonScaleAnim::ScaleTo(float scale, float seconds) {
  if (activeTween) activeTween->Kill();
  activeTween = nullptr;
  Transform& t = target ? target->GetTransform() : GetTransform();
  const glm::vec3 goal(scale, scale, t.LocalScale().z);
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
  // The press is quicker than the other moves: with the default 0.12 it takes 0.09 s.
  ScaleTo(scaleTo, 0.75f * scaleTime);
  down = true;
  SetAnimatorEnabled(false);
}

void UIButtonScaleAnim::OnPointerExit() {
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
