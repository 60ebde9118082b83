#pragma once
// DisableMoneyText: the running "+N" text of a burst of pickups pops up and, at the end of its
// showing, switches itself off.
#include "platform/core/Component.h"

class DisableMoneyText : public Component {
 public:
  void DisableObject() { Object().SetActive(false); }

  float m_ShowTime = 1.2f;

  template <class V>
  void Visit(V& v) {
    v("m_ShowTime", m_ShowTime);
  }

 protected:
  void OnEnabled() override;
};
