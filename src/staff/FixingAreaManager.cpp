/*
 * Keeps the list in step with FixingArea's static events, but only while enabled.
 */
#include "staff/FixingAreaManager.h"

#include "staff/FixingArea.h"

void FixingAreaManager::OnEnabled() {
  m_OnActivate = FixingArea::m_OnActivateObject.Subscribe([this](FixingArea& s) { AddToList(s); });
  m_OnDisable = FixingArea::m_OnDisableObject.Subscribe([this](FixingArea& s) { RemoveFromList(s); });
}

void FixingAreaManager::OnDisabled() {
  m_OnActivate.Reset();
  m_OnDisable.Reset();
}

void FixingAreaManager::AddToList(FixingArea& spot) { m_FixigAreas.emplace_back(spot); }

void FixingAreaManager::RemoveFromList(FixingArea& spot) {
  // Also drops references whose spot no longer exists.
  std::erase_if(m_FixigAreas, [&](const Ref<FixingArea>& s) { return !s || s.Get() == &spot; });
}

FixingArea* FixingAreaManager::ReturnBrokenEnvironment() const {
  // Spots are appended as they break, so the longest-waiting unclaimed one is found first.
  for (auto& ref : m_FixigAreas)
    if (FixingArea* s = ref.Get(); s && !s->IsNeededAiPlumber()) return s;
  return nullptr;
}
