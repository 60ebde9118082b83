/*
 * Entering a collider tagged RugPlane looks up its mat and activates it; leaving one disables the
 * mat held in m_RugPlane.
 */
#include "player/ActivateRugPlane.h"

#include "platform/physics/Collider.h"
#include "player/RugPlane.h"

void ActivateRugPlane::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("RugPlane")) return;
  m_RugPlane = other.Object().GetComponent<RugPlane>();
  if (m_RugPlane) m_RugPlane->ActivateRugPlane();
}

void ActivateRugPlane::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("RugPlane")) return;
  if (m_RugPlane) m_RugPlane->DisableRugPlane();
}
