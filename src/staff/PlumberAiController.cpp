#include "staff/PlumberAiController.h"

#include <glm/geometric.hpp>

#include "audio/The.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "customers/AiMover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "staff/FixingArea.h"
#include "staff/FixingAreaManager.h"
#include "staff/WorkerRecord.h"

namespace {
constexpr float kArrived = AiMover::kArrived;
}

void PlumberAiController::OnCreated() {
  if (Engine* e = Engine::Current()) {
    m_SavingWrapper = e->FindObjectOfType<SavingWrapper>();
    m_FixingAreaManager = e->FindObjectOfType<FixingAreaManager>();
  }
  if (!m_Saveable) m_Saveable = GetComponent<SaveableEntity>();
  if (!m_AiMover) m_AiMover = GetComponent<AiMover>();
  m_DefaultMovePosition = GetTransform().Position();
}

void PlumberAiController::OnStart() {
  if (m_IsPurcharedWorker)
    ChangeDetails();
  else
    Object().SetActive(false);
}

void PlumberAiController::OnFrame() {
  switch (m_AiFixingStates) {
    case AiFixingStates::FindBrokenEnvironment: FindEmptyTrainingArea(); break;
    case AiFixingStates::GoIntoBrokenEnvironment: GoIntoFixingLocation(); break;
    case AiFixingStates::StartFixing: StartFixing(); break;
  }
}

void PlumberAiController::FindEmptyTrainingArea() {
  if (!m_Target) {
    const bool home = glm::distance(GetTransform().Position(), m_DefaultMovePosition) < kArrived;
    if (home)
      if (Animator* a = m_Animator.Get()) a->SetBool("IdleFixing", true);
    if (AiMover* mover = m_AiMover.Get()) mover->SetMovePosition(m_DefaultMovePosition);
  }
  if (!m_FixingAreaManager)
    if (Engine* e = Engine::Current()) m_FixingAreaManager = e->FindObjectOfType<FixingAreaManager>();
  FixingAreaManager* registry = m_FixingAreaManager.Get();
  m_BrokenArea = registry ? registry->ReturnBrokenEnvironment() : nullptr;
  FixingArea* spot = m_BrokenArea.Get();
  if (!spot) return;
  spot->PlumberComeToFix();
  if (Animator* a = m_Animator.Get()) a->SetBool("IdleFixing", false);
  m_Target = spot->ReturnAiPlumberMovePosition();
  m_AiFixingStates = AiFixingStates::GoIntoBrokenEnvironment;
}

void PlumberAiController::GoIntoFixingLocation() {
  if (!IsSpotInPlay()) {
    // Someone finished the repair first: let go of the claim, stop, turn, and look again.
    if (FixingArea* spot = m_BrokenArea.Get()) spot->PlumberEndFix();
    SceneObject* target = m_Target.Get();
    AiMover* mover = m_AiMover.Get();
    if (!target || !mover || mover->IsStoppedMove(*target)) {
      m_Target = nullptr;
      m_BrokenArea = nullptr;
      m_AiFixingStates = AiFixingStates::FindBrokenEnvironment;
    }
    return;
  }
  if (!MovoToTarget()) return;
  if (Animator* a = m_Animator.Get()) a->SetTrigger("StartFixing");
  m_AiFixingStates = AiFixingStates::StartFixing;
  The::Play3D(&Sounds::startFixing, GetTransform().Position());
}

void PlumberAiController::StartFixing() {
  if (FixingArea* spot = m_BrokenArea.Get()) spot->Fix(m_FixingSpeed);
  if (IsSpotInPlay()) return;
  m_BrokenArea = nullptr;
  if (Animator* a = m_Animator.Get()) a->SetTrigger("EndFixing");
  m_AiFixingStates = AiFixingStates::FindBrokenEnvironment;
}

bool PlumberAiController::MovoToTarget() { return AiMover::WalkToTarget(m_AiMover.Get(), GetTransform(), m_Target); }

void PlumberAiController::InstianteParticalsChange() { WorkerRecord::BurstCopy(m_UnlockParticals.Get()); }

void PlumberAiController::Upgrade() {
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  InstianteParticalsChange();
  ++m_LevelWorker;
  ChangeDetails();
  m_IsPurcharedWorker = true;
  if (SavingWrapper* saver = m_SavingWrapper.Get())
    if (SaveableEntity* entity = m_Saveable.Get()) saver->SaveOne(*entity);
}

void PlumberAiController::ChangeDetails() {
  if (!m_WorkerStat) return;
  m_WorkerStat->ApplyLook(m_MeshRender.Get(), m_LevelWorker);
  if (const WorkerStat* stat = m_WorkerStat->ForLevel(m_LevelWorker)) m_FixingSpeed = stat->m_WorkTime;
}

bool PlumberAiController::IsSpotInPlay() const {
  const FixingArea* spot = m_BrokenArea.Get();
  return spot && spot->Object().ActiveInHierarchy();
}

StateMap PlumberAiController::CaptureState() { return WorkerRecord::Capture(m_LevelWorker, m_IsPurcharedWorker); }

void PlumberAiController::RestoreState(const StateMap& state) {
  WorkerRecord::Restore(state, m_LevelWorker, m_IsPurcharedWorker);
}
