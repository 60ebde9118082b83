#pragma once
// UnlockParticals: the burst shown where an object has just been built.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UnlockParticals : public Component {
 public:
  // Frees the burst from the object, plays it and removes it after 2 s.
  void ActivateParticals();

  Ref<SceneObject> m_UnlockParticals;

  template <class V>
  void Visit(V& v) {
    v("m_UnlockParticals", m_UnlockParticals);
  }
};
