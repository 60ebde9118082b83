/*
 * Turns the entering and leaving of tagged floor triggers into enter and exit calls on the shared
 * sound object, and does nothing while that object does not exist.
 */
#include "player/PlayerZoneSwitcher.h"

#include "audio/The.h"
#include "platform/physics/Collider.h"

void PlayerZoneSwitcher::OnTriggerEnter(Collider& other) {
  if (!The::Sounds) return;
  if (other.CompareTag("OfficeGround")) The::Sounds->EnterOffice();
  if (other.CompareTag("ShowerGround")) The::Sounds->EnterShower();
}

void PlayerZoneSwitcher::OnTriggerExit(Collider& other) {
  if (!The::Sounds) return;
  if (other.CompareTag("OfficeGround")) The::Sounds->ExitOffice();
  if (other.CompareTag("ShowerGround")) The::Sounds->ExitShower();
}
