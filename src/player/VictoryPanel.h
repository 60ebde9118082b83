/*
 * Hands out plain pointers taken from two Ref fields, which Visit passes to a visitor by name, so
 * the name strings must stay in step with stored data.
 */
#pragma once
// VictoryPanel: hands out the parts of the victory screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SceneObject;
class Text;

class VictoryPanel : public Component {
 public:
  Text* MoneyCollectedText() const { return m_MoneyCollectedText.Get(); }
  SceneObject* ReturnVictoryMeniu() const { return m_VictoryMeniu.Get(); }

  Ref<Text> m_MoneyCollectedText;
  Ref<SceneObject> m_VictoryMeniu;

  template <class V>
  void Visit(V& v) {
    v("m_MoneyCollectedText", m_MoneyCollectedText);
    v("m_VictoryMeniu", m_VictoryMeniu);
  }
};
