/*
 * Compares colliders by identity, so other objects entering the trigger raise nothing.
 */
#include "player/TriggerEnter.h"

#include "platform/physics/Collider.h"

void TriggerEnter::OnTriggerEnter(Collider& other) {
  if (colliderObject == &other) onEnteredTrigger.Invoke();
}
