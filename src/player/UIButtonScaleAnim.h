#pragma once
// UIButtonScaleAnim: the press feel of a button — it shrinks while held, grows back when the pointer
// slides off, shrinks again when it comes back, and settles when released. A button that cannot be
// pressed ignores the pointer. It listens to the pointer events of the button on its object.
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class Transform;

class UIButtonScaleAnim : public Component {
 public:
  void OnPointerDown();
  void OnPointerExit();
  void OnPointerEnter();
  void OnPointerUp();
  void OnPointerClick() {}
  bool IsHeld() const { return down; }

  float scaleFrom = 1;
  float scaleTo = 0.9f;
  float scaleTime = 0.12f;
  Ease ease = Ease::InSine;
  bool ignoreTimeScale = true;
  Ref<SceneObject> target;  // its own object when not set
  bool restartAnimation = true;

  template <class V>
  void Visit(V& v) {
    v("scaleFrom", scaleFrom);
    v("scaleTo", scaleTo);
    v("scaleTime", scaleTime);
    v("ease", ease);
    v("ignoreTimeScale", ignoreTimeScale);
    v("target", target);
    v("restartAnimation", restartAnimation);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool Ignored();
  Button* Selectable();
  void ScaleTo(float scale, float seconds);
  void SetAnimatorEnabled(bool enabled);

  TweenPtr activeTween;
  bool down = false;
  Ref<Button> selectable;
  bool m_LookedUp = false;
  Subscription m_Down, m_Up, m_Exit, m_Enter;
};
