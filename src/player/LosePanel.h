/*
 * Keeps a reference to a scene object assigned from outside and returns it as a non-owning
 * pointer.
 */
#pragma once
// LosePanel: hands out the lose screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SceneObject;

class LosePanel : public Component {
 public:
  SceneObject* ReturnLoseMeniu() const { return m_LoseMeniu.Get(); }

  Ref<SceneObject> m_LoseMeniu;

  template <class V>
  void Visit(V& v) {
    v("m_LoseMeniu", m_LoseMeniu);
  }
};
