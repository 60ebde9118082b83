#pragma once
// UnlockPurchares: a group of purchase spots (its direct children) that go on offer together once
// the spot that opens them has been bought.
#include "core/ISaveable.h"
#include "platform/core/Component.h"

class UnlockPurchares : public Component, public ISaveable {
 public:
  void UnlockGameObject();
  void ActivateChildObjects();
  bool IsUnlocked() const { return m_IsUnlcoked; }

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  bool m_IsUnlcoked = false;

  template <class V>
  void Visit(V& v) {
    v("m_IsUnlcoked", m_IsUnlcoked);
  }

 protected:
  void OnCreated() override;
};
