/*
 * Drives the plumber as a three-state loop, with one handler run per frame. It claims the oldest
 * unclaimed broken spot, walks to one of its standing points, then adds repair time until the spot
 * leaves play, and searches again. m_BrokenArea carries the claimed spot between states, and
 * IsSpotInPlay tells the walking and repairing states whether the repair is still open.
 */
#include "staff/PlumberAiController.h"

#include <glm/geometric.hpp>

#include "audio/The.h"
#include "customers/AiMover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "staff/FixingArea.h"
#include "staff/FixingAreaManager.h"

namespace {
constexpr float kArrived = AiMover::kArrived;
}

void PlumberAiController::FindJobRegistry(Engine& engine) {
  m_FixingAreaManager = engine.FindObjectOfType<FixingAreaManager>();
}

void PlumberAiController::OnFrame() {
  switch (m_AiFixingStates) {
    case AiFixingStates::FindBrokenEnvironment: FindEmptyTrainingArea(); break;
    case AiFixingStates::GoIntoBrokenEnvironment: GoIntoFixingLocation(); break;
    case AiFixingStates::StartFixing: StartFixing(); break;
  }
}

void PlumberAiController::FindEmptyTrainingArea() {
  // The search below still runs on the way home, so a new breakdown interrupts the walk.
  if (!m_Target) {
    const bool home = glm::distance(GetTransform().Position(), m_DefaultMovePosition) < kArrived;
    if (home)
      if (Animator* a = m_Animator.Get()) a->SetBool("IdleFixing", true);
    if (AiMover* mover = m_AiMover.Get()) mover->SetMovePosition(m_DefaultMovePosition);
  }
  // Looks the registry up here when FindJobRegistry has not supplied one.
  if (!m_FixingAreaManager)
    if (Engine* e = Engine::Current()) m_FixingAreaManager = e->FindObjectOfType<FixingAreaManager>();
  FixingAreaManager* registry = m_FixingAreaManager.Get();
  m_BrokenArea = registry ? registry->ReturnBrokenEnvironment() : nullptr;
  FixingArea* spot = m_BrokenArea.Get();
  if (!spot) return;
  // Claimed at once so that another plumber's search skips this spot.
  spot->PlumberComeToFix();
  if (Animator* a = m_Animator.Get()) a->SetBool("IdleFixing", false);
  m_Target = spot->ReturnAiPlumberMovePosition();
  m_AiFixingStates = AiFixingStates::GoIntoBrokenEnvironment;
}

void PlumberAiController::GoIntoFixingLocation() {
  if (!IsSpotInPlay()) {
    // Someone finished the repair first: let go of the claim, stop, turn, and look again.
    if (FixingArea* spot = m_BrokenArea.Get()) spot->PlumberEndFix();
    if (HasStoppedAtTarget()) {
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
  // Fix completes the repair itself unless the player is working there too; then the player's
  // Fixing completes it.
  if (FixingArea* spot = m_BrokenArea.Get()) spot->Fix(m_FixingSpeed);
  // Tested after Fix because completing deactivates the spot's object, whoever did it.
  if (IsSpotInPlay()) return;
  m_BrokenArea = nullptr;
  if (Animator* a = m_Animator.Get()) a->SetTrigger("EndFixing");
  m_AiFixingStates = AiFixingStates::FindBrokenEnvironment;
}

bool PlumberAiController::IsSpotInPlay() const {
  const FixingArea* spot = m_BrokenArea.Get();
  return spot && spot->Object().ActiveInHierarchy();
}
