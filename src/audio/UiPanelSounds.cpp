/*
 * Ties a panel's enabling and disabling to the bank's muffle; its own sounds need no bank.
 */
#include "audio/UiPanelSounds.h"

#include "audio/Sounds.h"
#include "audio/The.h"

void UiPanelSounds::OnEnabled() {
  if (The::Sounds) The::Sounds->UiOpen();
  Sounds::Play(uiOpenSound);
}

void UiPanelSounds::OnDisabled() {
  if (The::Sounds) The::Sounds->UiClose();
  Sounds::Play(uiCloseSound);
}
