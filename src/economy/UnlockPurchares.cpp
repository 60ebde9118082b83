/*
 * Puts the child spots on offer once the group's flag is set, be it by a purchase, by its initial
 * value or by a restored save.
 */
#include "economy/UnlockPurchares.h"

#include "economy/PurchareArea.h"

void UnlockPurchares::OnCreated() {
  if (m_IsUnlcoked) ActivateChildObjects();
}

void UnlockPurchares::UnlockGameObject() {
  if (m_IsUnlcoked) return;
  m_IsUnlcoked = true;
  ActivateChildObjects();
}

void UnlockPurchares::ActivateChildObjects() {
  for (auto& child : Object().Children())
    if (auto* spot = child->GetComponent<PurchareArea>()) spot->ActivatePurchare();
}

StateMap UnlockPurchares::CaptureState() {
  StateMap s;
  s.SetBool("IsUnlocked", m_IsUnlcoked);
  return s;
}

void UnlockPurchares::RestoreState(const StateMap& s) {
  m_IsUnlcoked = s.GetBool("IsUnlocked");
  // OnCreated may have activated the children already, so ActivatePurchare has to bear repeated
  // calls.
  if (m_IsUnlcoked) ActivateChildObjects();
}
