#include "economy/Unlockobecjtcount.h"

#include <string>

#include "platform/ui/Widgets.h"

void Unlockobecjtcount::SetText(int index) {
  if (m_UnlockObjectText) m_UnlockObjectText->text = "Unlocked Object =" + std::to_string(index);
}
