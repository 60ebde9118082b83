/*
 * Toggles the icon object that a repair spot shows while its repair is waiting and hides while
 * work is under way.
 */
#pragma once
// FixLabel: the pulsing "broken" icon of a repair label.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FixLabel : public Component {
 public:
  void EnableBrokenFixImage() { Show(true); }
  void DisableBrokenFixImage() { Show(false); }
  bool IsBrokenIconShown() const { return m_BrokenIconImage->ActiveSelf(); }

  Ref<SceneObject> m_BrokenIconImage;

  template <class V>
  void Visit(V& v) {
    // Required because the methods above use it without a null check.
    v("m_BrokenIconImage", m_BrokenIconImage, kRequired);
  }

 private:
  void Show(bool shown) {
    m_BrokenIconImage->SetActive(shown);
  }
};
