#include "player/Tutorials.h"

#include "platform/core/SceneObject.h"

void Tutorials::EnablePillowControlTutorial() {
  if (m_Tutorial) m_Tutorial->SetActive(true);
}

void Tutorials::DisablePillowControlTutorial() {
  if (m_Tutorial) m_Tutorial->SetActive(false);
}
