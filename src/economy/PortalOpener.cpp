/*
 * Polls the awaited spots while the door is neither on offer nor bought.
 */
#include "economy/PortalOpener.h"

#include "economy/PurchareArea.h"

bool PortalOpener::IsGymFull() const {
  // A null spot counts as unbought, an empty list as full.
  for (auto& spot : m_NeedToBeUnlocked)
    if (!spot || !spot->IsUnlcokedArea()) return false;
  return true;
}

void PortalOpener::OnFrame() {
  PurchareArea* door = m_PurchareArea.Get();
  if (!door || door->IsUnlcokedArea() || door->IsPurchareObjectActive()) return;
  if (IsGymFull()) door->ActivatePurchare();
}
