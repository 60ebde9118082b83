/*
 * Shows or hides the referenced wrench object, which Fixing switches as repair work starts and
 * stops.
 */
#pragma once
// FixingWrenchActivation: the wrench in the player's hand while repairing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FixingWrenchActivation : public Component {
 public:
  void ActivateWrench() { Show(true); }
  void DisableWrench() { Show(false); }
  bool IsWrenchShown() const { return m_Wrench->ActiveSelf(); }

  Ref<SceneObject> m_Wrench;

  template <class V>
  void Visit(V& v) {
    // Show uses this without a null check, so it must be set.
    v("m_Wrench", m_Wrench, kRequired);
  }

 private:
  void Show(bool shown) {
    m_Wrench->SetActive(shown);
  }
};
