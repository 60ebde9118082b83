/*
 * While enabled, it follows the start and end events of training areas to keep a list of the
 * running ones, and offers the first that no trainer is helping yet.
 */
#include "customers/TrainingAreaManager.h"

#include "customers/TrainingArea.h"

void TrainingAreaManager::OnEnabled() {
  m_OnActive = TrainingArea::m_OnActiveTrainingArea.Subscribe([this](TrainingArea& a) { AddToList(a); });
  m_OnDisable = TrainingArea::m_OnDisableTrainingArea.Subscribe([this](TrainingArea& a) { RemoveFromList(a); });
}

void TrainingAreaManager::OnDisabled() {
  m_OnActive.Reset();
  m_OnDisable.Reset();
}

void TrainingAreaManager::AddToList(TrainingArea& area) { m_TrainingAreas.emplace_back(area); }

void TrainingAreaManager::RemoveFromList(TrainingArea& area) {
  // Removes every entry for the area, even if it was listed twice, and clears out references that
  // have become null.
  std::erase_if(m_TrainingAreas, [&](const Ref<TrainingArea>& a) { return !a || a.Get() == &area; });
}

TrainingArea* TrainingAreaManager::ReturnTrainingArea() const {
  // Handing out an area does not reserve it: the same one is returned until AiTrainerHelpsTraining
  // is called on it.
  for (auto& ref : m_TrainingAreas)
    if (TrainingArea* a = ref.Get(); a && !a->IsNeededAiTrainer()) return a;
  return nullptr;
}
