/*
 * Shows or hides a control hint and remembers that the player has moved. RestoreState must run
 * before OnStart for a saved flag to hide the hint there. After that each frame watches the mover,
 * until the first dismissal sets m_HasMoved, which ends the watching and requests one save.
 */
#include "player/Tutorials.h"

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "player/Mover.h"

// A saved game whose player has already moved opens without the hint.
void Tutorials::OnStart() {
  if (m_HasMoved) m_Tutorial->SetActive(false);
  if (!m_Mover)
    if (Engine* engine = Engine::Current()) m_Mover = engine->FindObjectOfType<Mover>();
}

void Tutorials::OnFrame() {
  if (m_HasMoved) return;
  if (Mover* mover = m_Mover.Get(); mover && !mover->IsStandingStill()) DisablePillowControlTutorial();
}

void Tutorials::EnablePillowControlTutorial() {
  m_Tutorial->SetActive(true);
}

void Tutorials::DisablePillowControlTutorial() {
  // Hides before testing the flag, so a hint switched on again later can still be dismissed
  // without another save.
  m_Tutorial->SetActive(false);
  if (m_HasMoved) return;
  m_HasMoved = true;
  if (SavingWrapper* wrapper = m_SavingWrapper.Get())
    if (auto* entity = GetComponent<SaveableEntity>()) wrapper->SaveOne(*entity);
}

StateMap Tutorials::CaptureState() {
  StateMap s;
  s.SetBool("HasMoved", m_HasMoved);
  return s;
}

void Tutorials::RestoreState(const StateMap& s) { m_HasMoved = s.GetBool("HasMoved"); }
