/*
 * Maps the player's trigger contact with a tagged zone to opening and closing that zone's upgrade
 * panel.
 */
#include "staff/GymUpgrade.h"

#include "platform/physics/Collider.h"
#include "staff/GymUpgradeManager.h"

namespace {
GymUpgradeManager* ZoneOf(Collider& c) {
  if (!c.CompareTag("GymUpgrade")) return nullptr;
  SceneObject& o = c.AttachedObject();
  GymUpgradeManager* zone = o.GetComponent<GymUpgradeManager>();
  // The tagged collider may sit on a child of the zone's object.
  return zone ? zone : o.GetComponentInParent<GymUpgradeManager>();
}
}  // namespace

void GymUpgrade::OnTriggerEnter(Collider& other) {
  GymUpgradeManager* zone = ZoneOf(other);
  if (!zone) return;
  m_GymUpgradeManager = zone;
  zone->OpenUpgradePanel();
}

void GymUpgrade::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("GymUpgrade")) return;
  // The zone left is the one entered last (the office has one).
  GymUpgradeManager* zone = ZoneOf(other);
  // Falls back to the remembered zone when the collider does not lead to one.
  if (!zone) zone = m_GymUpgradeManager.Get();
  if (zone) zone->CloseUpgradePanel();
}
