/*
 * Passes the trigger events of the desk's zone on to the desk: entering shows its timer, staying
 * serves, leaving hides the timer again.
 */
#include "customers/ClientService.h"

#include "customers/ReceptionDesk.h"
#include "platform/physics/Collider.h"

namespace {
// Returns null for a collider without the tag, which makes the handlers ignore it. The desk may
// sit on the attached object or above it.
ReceptionDesk* DeskOf(Collider& c) {
  if (!c.CompareTag("ReceptionDesk")) return nullptr;
  SceneObject& o = c.AttachedObject();
  ReceptionDesk* desk = o.GetComponent<ReceptionDesk>();
  return desk ? desk : o.GetComponentInParent<ReceptionDesk>();
}
}  // namespace

void ClientService::OnTriggerEnter(Collider& other) {
  ReceptionDesk* desk = DeskOf(other);
  if (!desk) return;
  m_ReceptionDesk = desk;
  desk->EnableCostumerServiceTimerImage();
}

void ClientService::OnTriggerStay(Collider& other) {
  if (ReceptionDesk* desk = DeskOf(other)) desk->ClientService(m_ClientServiceWaitTime);
}

void ClientService::OnTriggerExit(Collider& other) {
  if (ReceptionDesk* desk = DeskOf(other)) desk->DisableCostumerServiceTimerImage();
}
