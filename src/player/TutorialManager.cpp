/*
 * Keeps a saved flag that is true once the tutorial has been passed; at start it switches off this
 * object or, while the flag is false, the listed targets.
 */
#include "player/TutorialManager.h"

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "platform/core/Engine.h"

// The flag must be restored before this runs, or a passed tutorial starts again.
void TutorialManager::OnStart() {
  if (IsFirstPlay) {
    Object().SetActive(false);
    return;
  }
  for (auto& target : m_DisableTargets)
    if (target) target->SetActive(false);
  m_Disable.Invoke();
}

void TutorialManager::TutorialPassed() {
  IsFirstPlay = true;
  if (!m_SaveableEntity) m_SaveableEntity = GetComponent<SaveableEntity>();
  if (m_SavingWrapper && m_SaveableEntity) m_SavingWrapper->SaveOne(*m_SaveableEntity);
}

StateMap TutorialManager::CaptureState() {
  StateMap s;
  s.SetBool("FirstPlay", IsFirstPlay);
  return s;
}

void TutorialManager::RestoreState(const StateMap& s) { IsFirstPlay = s.GetBool("FirstPlay"); }
