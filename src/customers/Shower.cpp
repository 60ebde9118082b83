/*
 * Animation events drive the whole cycle: they switch the water, count the uses and, once the
 * count reaches a randomly drawn limit, have the equipment marked as broken. A further event then
 * opens the fixing area and begins a new count.
 */
#include "customers/Shower.h"

#include "customers/InteractiveEnvironment.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleEmitter.h"

void Shower::OnCreated() {
  SetUsableObjectIndex();
  AnimationEvents::Register(*this, "ActivateShowerWater", [this] { ActivateShowerWater(); });
  AnimationEvents::Register(*this, "DisableShowerWater", [this] { DisableShowerWater(); });
  AnimationEvents::Register(*this, "IncreaseUsingCount", [this] { IncreaseUsingCount(); });
  AnimationEvents::Register(*this, "RepairItemActivation", [this] { RepairItemActivation(); });
}

void Shower::ActivateShowerWater() {
  m_WaterParticals->Play();
}

void Shower::DisableShowerWater() {
  m_WaterParticals->Stop();
}

void Shower::IncreaseUsingCount() {
  ++m_HowMuchUsedObject;
  if (m_HowMuchUsedObject >= m_UsableObjectIndex)
    m_InteractiveEnvironment->ItemUsuable(true);
}

void Shower::RepairItemActivation() {
  if (m_HowMuchUsedObject < m_UsableObjectIndex) return;
  m_FixingArea->ActivateFixingArea();
  // The equipment stays marked as broken here; only the count and the limit start afresh.
  m_HowMuchUsedObject = 0;
  SetUsableObjectIndex();
}

// A limit of 0 breaks the shower on the first use just as 1 does, since the count is raised before
// it is compared.
void Shower::SetUsableObjectIndex() { m_UsableObjectIndex = Random::Range(m_MinUsableObject, m_MaxUsableObject); }
