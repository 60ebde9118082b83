/*
 * Shows and hides one required object by switching its active state.
 */
#include "player/Tutorials.h"

#include "platform/core/SceneObject.h"

void Tutorials::EnablePillowControlTutorial() {
  m_Tutorial->SetActive(true);
}

void Tutorials::DisablePillowControlTutorial() {
  m_Tutorial->SetActive(false);
}
