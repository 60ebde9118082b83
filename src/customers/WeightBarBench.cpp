/*
 * Lets animation events drive a machine's training, wear and repair. Uses are counted up to a
 * randomly drawn limit, at which the environment is told; the repair event then opens the fixing
 * area and starts a new count.
 */
#include "customers/WeightBarBench.h"

#include "customers/InteractiveEnvironment.h"
#include "customers/TrainingArea.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Random.h"

void WeightBarBench::OnCreated() {
  SetUsableObjectIndex();
  // These names are the keys the animation events are registered under, so their odd spelling must
  // stay.
  AnimationEvents::Register(*this, "AcivateTrainingArea", [this] { AcivateTrainingArea(); });
  AnimationEvents::Register(*this, "IncreaseUsingCount", [this] { IncreaseUsingCount(); });
  AnimationEvents::Register(*this, "RepairItemActivation", [this] { RepairItemActivation(); });
}

void WeightBarBench::AcivateTrainingArea() {
  m_TrainingArea->StartTraining();
}

void WeightBarBench::IncreaseUsingCount() {
  ++m_HowMuchUsedObject;
  if (m_HowMuchUsedObject >= m_UsableObjectIndex)
    m_InteractiveEnvironment->ItemUsuable(true);
}

void WeightBarBench::RepairItemActivation() {
  // With a limit of 4, this event does nothing after three uses.
  if (m_HowMuchUsedObject < m_UsableObjectIndex) return;
  m_FixingArea->ActivateFixingArea();
  m_HowMuchUsedObject = 0;
  SetUsableObjectIndex();
}

void WeightBarBench::SetUsableObjectIndex() { m_UsableObjectIndex = Random::Range(m_MinUsableObject, m_MaxUsableObject); }
