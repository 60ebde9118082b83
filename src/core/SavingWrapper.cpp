/*
 * Passes save and load calls on to the SavingSystem on the same object, and restores the records
 * as soon as it is created.
 */
#include "core/SavingWrapper.h"

#include "core/Fader.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void SavingWrapper::OnCreated() {
  m_SavingSystem = GetComponent<SavingSystem>();
  if (!m_SavingSystem) {
    Log::Error("SavingWrapper on \"" + Name() + "\" has no SavingSystem beside it; nothing is loaded or saved.");
    return;
  }
  m_SavingSystem->RestoreState();
}

SavingSystem* SavingWrapper::System() {
  // An empty reference is looked up again, so a SavingSystem added after creation is still found.
  if (!m_SavingSystem) m_SavingSystem = GetComponent<SavingSystem>();
  return m_SavingSystem.Get();
}

void SavingWrapper::SaveOne(SaveableEntity& entity) {
  if (auto* s = System()) s->CaptureState(entity);
}
void SavingWrapper::SaveAll() {
  if (auto* s = System()) s->CaptureAllStates();
}
void SavingWrapper::Load() {
  if (auto* s = System()) s->RestoreState();
}
void SavingWrapper::loadOneState(SaveableEntity& entity) {
  if (auto* s = System()) s->RestoreOneState(entity);
}

Routine SavingWrapper::ReloadScene() {
  Ref<Fader> fader = m_Fader;
  if (!fader) co_return;
  co_await fader->FadeOut(0.1f);
  // The fader may be destroyed while the fade out is awaited, so the reference is checked again
  // before its second use.
  if (!fader) co_return;
  co_await fader->FadeIn(fadeInTime);
}
