#pragma once
// Unlockobecjtcount: the on-screen count of objects unlocked so far.
#include "core/CorePorts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class Unlockobecjtcount : public Component, public IUnlockCountText {
 public:
  void SetText(int index) override;

  Ref<Text> m_UnlockObjectText;

  template <class V>
  void Visit(V& v) {
    v("m_UnlockObjectText", m_UnlockObjectText, kRequired);
  }
};
