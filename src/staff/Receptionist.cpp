/*
 * Hands the desk its service time every frame, so the desk does the serving and this worker only
 * sets the pace. Upgrade both hires and raises, and ChangeDetails turns the level into a look and
 * a wait time. OnStart hides a worker whose hired flag is not set, so a saved record has to be
 * restored before it runs.
 */
#include "staff/Receptionist.h"

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "customers/ReceptionDesk.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "staff/WorkerRecord.h"

void Receptionist::OnCreated() {
  if (!m_Saveable) m_Saveable = GetComponent<SaveableEntity>();
}

void Receptionist::OnStart() {
  // Leaving before TakeOverDesk matters: an unhired receptionist must not switch off the zone the
  // player serves from.
  if (!m_IsPurcharedWorker) {
    Object().SetActive(false);
    return;
  }
  ChangeDetails();
  TakeOverDesk();
}

void Receptionist::OnFrame() {
  // A desk that was not in play when the receptionist came is taken over once it is.
  if (!m_ReceptionDesk) TakeOverDesk();
  if (ReceptionDesk* desk = m_ReceptionDesk.Get()) desk->ClientService(m_ClientServiceWaitTime);
}

void Receptionist::Upgrade() {
  if (!Object().ActiveInHierarchy()) {
    Object().SetActive(true);
    TakeOverDesk();
  }
  m_UnlockParticals->Play();
  ++m_LevelWorker;
  ChangeDetails();
  m_IsPurcharedWorker = true;
  // Saved last, so the record holds the new state: a first hire stores level 1 and hired.
  if (SaveableEntity* entity = m_Saveable.Get(); entity && m_SavingWrapper) m_SavingWrapper->SaveOne(*entity);
}

void Receptionist::ChangeDetails() {
  if (!m_WorkerStat) return;
  m_WorkerStat->ApplyLook(m_MeshRender.Get(), m_LevelWorker);
  // Level 0 has no entry, so the authored wait time stays until the first upgrade.
  if (const WorkerStat* stat = m_WorkerStat->ForLevel(m_LevelWorker)) m_ClientServiceWaitTime = stat->m_WorkTime;
}

void Receptionist::TakeOverDesk() {
  if (!m_ReceptionDesk)
    if (Engine* e = Engine::Current()) m_ReceptionDesk = e->FindObjectOfType<ReceptionDesk>();
  ReceptionDesk* desk = m_ReceptionDesk.Get();
  if (!desk) return;
  // The desk's zone may sit on the desk itself or on a child of it.
  for (Collider* zone : desk->Object().GetComponentsInChildren<Collider>(true))
    if (zone->CompareTag("ReceptionDesk") || &zone->Object() == &desk->Object()) zone->SetEnabled(false);
  desk->EnableCostumerServiceTimerImage();
}

StateMap Receptionist::CaptureState() { return WorkerRecord::Capture(m_LevelWorker, m_IsPurcharedWorker); }

void Receptionist::RestoreState(const StateMap& state) {
  WorkerRecord::Restore(state, m_LevelWorker, m_IsPurcharedWorker);
}
