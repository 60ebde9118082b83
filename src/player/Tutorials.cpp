#include "player/Tutorials.h"

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "platform/core/SceneObject.h"

// A saved game whose player has already moved opens without the hint.
void Tutorials::OnStart() {
  if (m_HasMoved) m_Tutorial->SetActive(false);
}

void Tutorials::EnablePillowControlTutorial() {
  m_Tutorial->SetActive(true);
}

void Tutorials::DisablePillowControlTutorial() {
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
