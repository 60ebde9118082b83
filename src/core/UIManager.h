#pragma once
// UIManager: the coin count on screen and the way to the first-touch hint.
#include "core/CorePorts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class UIManager : public Component {
 public:
  void MoneyTextUpdate(int amount);
  void DisableTutorialMeniu();
  ITutorialHints* ReturnTutorials() const;

  Ref<Text> m_MoneyText;
  Ref<ITutorialHints> m_Tutorials;

  template <class V>
  void Visit(V& v) {
    v("m_MoneyText", m_MoneyText, kRequired);
    v("m_Tutorials", m_Tutorials);
  }
};
