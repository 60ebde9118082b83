/*
 * Writes the money amount as plain digits and passes the end of the pillow tutorial to the hints,
 * if set.
 */
#include "core/UIManager.h"

#include <string>

#include "platform/ui/Widgets.h"

void UIManager::MoneyTextUpdate(int amount) {
  m_MoneyText->text = std::to_string(amount);
}

ITutorialHints* UIManager::ReturnTutorials() const { return m_Tutorials.Get(); }

void UIManager::DisableTutorialMeniu() {
  if (auto* hints = ReturnTutorials()) hints->DisablePillowControlTutorial();
}
