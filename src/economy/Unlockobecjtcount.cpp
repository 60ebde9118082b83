/*
 * Shows the count through a localized text; m_UnlockObjectText must be set before the first call.
 */
#include "economy/Unlockobecjtcount.h"

#include <string>

#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

void Unlockobecjtcount::SetText(int index) {
  m_UnlockObjectText->text = Orvale::GetLocalizedText("hud.unlocked_object", std::to_string(index));
}
