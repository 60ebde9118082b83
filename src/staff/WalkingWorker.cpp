/*
 * Carries the hiring, levelling and saving that walking workers share, while the subclass supplies
 * the job registry and stores the work time. Upgrade changes the level, and ChangeDetails passes
 * its effects on through ApplyWorkTime. OnStart relies on the hired flag having been restored
 * already.
 */
#include "staff/WalkingWorker.h"

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "customers/AiMover.h"
#include "platform/core/Engine.h"
#include "staff/WorkerRecord.h"

void WalkingWorker::OnCreated() {
  if (Engine* e = Engine::Current()) FindJobRegistry(*e);
  if (!m_Saveable) m_Saveable = GetComponent<SaveableEntity>();
  if (!m_AiMover) m_AiMover = GetComponent<AiMover>();
  // Home is read before any walking moves the worker; read later, it would be wherever the worker
  // stood.
  m_DefaultMovePosition = GetTransform().Position();
}

void WalkingWorker::OnStart() {
  if (m_IsPurcharedWorker)
    ChangeDetails();
  else
    Object().SetActive(false);
}

bool WalkingWorker::MovoToTarget() { return AiMover::WalkToTarget(m_AiMover.Get(), GetTransform(), m_Target); }

bool WalkingWorker::HasStoppedAtTarget() const {
  SceneObject* target = m_Target.Get();
  AiMover* mover = m_AiMover.Get();
  // A lost target or mover counts as stopped, so a caller waiting for arrival is not held forever.
  return !target || !mover || mover->IsStoppedMove(*target);
}

void WalkingWorker::InstianteParticalsChange() { WorkerRecord::BurstCopy(m_UnlockParticals.Get()); }

void WalkingWorker::Upgrade() {
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  InstianteParticalsChange();
  ++m_LevelWorker;
  ChangeDetails();
  m_IsPurcharedWorker = true;
  // The save follows both changes, so the record never lags a level behind.
  if (SaveableEntity* entity = m_Saveable.Get(); entity && m_SavingWrapper) m_SavingWrapper->SaveOne(*entity);
}

void WalkingWorker::ChangeDetails() {
  if (!m_WorkerStat) return;
  m_WorkerStat->ApplyLook(m_MeshRender.Get(), m_LevelWorker);
  if (const WorkerStat* stat = m_WorkerStat->ForLevel(m_LevelWorker)) ApplyWorkTime(stat->m_WorkTime);
}

StateMap WalkingWorker::CaptureState() { return WorkerRecord::Capture(m_LevelWorker, m_IsPurcharedWorker); }

void WalkingWorker::RestoreState(const StateMap& state) {
  WorkerRecord::Restore(state, m_LevelWorker, m_IsPurcharedWorker);
}
