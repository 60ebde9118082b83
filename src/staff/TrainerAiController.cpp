/*
 * Runs a three-state loop, one step per frame: claim a training area, walk to it, then help until
 * the area leaves play. The claim is made before the walk and given back on both ways out. The
 * speed bonus is added only on arrival, so only ReleaseArea takes it off.
 */
#include "staff/TrainerAiController.h"

#include "customers/AiMover.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "customers/TrainingArea.h"
#include "customers/TrainingAreaManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace {
constexpr float kBubbleDelayMin = 0.2f, kBubbleDelayMax = 1.0f;
}  // namespace

void TrainerAiController::FindJobRegistry(Engine& engine) {
  // May find nothing; the search step then tries again each frame.
  m_TrainingAreaManager = engine.FindObjectOfType<TrainingAreaManager>();
}

void TrainerAiController::OnFrame() {
  switch (m_AiTrainerStates) {
    case AiTrainerStates::FindEmptyTrainingArea: FindEmptyTrainingArea(); break;
    case AiTrainerStates::GoIntoTrainingLocation: GoIntroTrainingLocation(); break;
    case AiTrainerStates::StartTraining: StartTraining(); break;
  }
}

void TrainerAiController::FindEmptyTrainingArea() {
  // With no job the mover is sent home; this relies on m_Target being cleared when a walk ends.
  if (!m_Target)
    if (AiMover* mover = m_AiMover.Get()) mover->SetMovePosition(m_DefaultMovePosition);
  // The registry may come into play after the trainer (a room bought later).
  if (!m_TrainingAreaManager)
    if (Engine* e = Engine::Current()) m_TrainingAreaManager = e->FindObjectOfType<TrainingAreaManager>();
  TrainingAreaManager* registry = m_TrainingAreaManager.Get();
  TrainingArea* area = registry ? registry->ReturnTrainingArea() : nullptr;
  // The state stays as it is, so the search repeats next frame.
  if (!area) return;
  m_TrainingArea = area;
  area->AiTrainerHelpsTraining();
  m_Target = area->ReturnAiTrainerMovePosition();
  m_AiTrainerStates = AiTrainerStates::GoIntoTrainingLocation;
}

void TrainerAiController::GoIntroTrainingLocation() {
  if (!IsAreaInPlay()) {
    // The training ended before the trainer got there: nothing was added, so nothing is taken off.
    if (TrainingArea* area = m_TrainingArea.Get()) area->AiTrainerStopHelpTraining();
    // The walk already begun is allowed to finish before a new search. Until then this branch
    // repeats each frame, so the claim may be given back more than once.
    if (HasStoppedAtTarget()) {
      m_Target = nullptr;
      m_TrainingArea = nullptr;
      m_AiTrainerStates = AiTrainerStates::FindEmptyTrainingArea;
    }
    return;
  }
  // Arrival also clears m_Target, which later lets the search step send the trainer home.
  if (!MovoToTarget()) return;
  // IsAreaInPlay has already ruled out an empty reference in this frame.
  m_TrainingArea->IncreaseSpeed(m_TrainingSpeed, m_TrainingCostumerAnimationSpeed);
  if (Animator* a = m_Animator.Get()) a->SetBool("Training", true);
  m_AiSpeechPopUpHolder->StartTrainingSpeechPopUp(Random::Range(kBubbleDelayMin, kBubbleDelayMax));
  m_AiTrainerStates = AiTrainerStates::StartTraining;
}

void TrainerAiController::StartTraining() {
  // Called before the check below, so the bubble is still moved on the last frame of helping.
  m_AiSpeechPopUpHolder->PopUpFollowPlayer(GetTransform().Position());
  if (IsAreaInPlay()) return;
  ReleaseArea();
}

bool TrainerAiController::IsAreaInPlay() const {
  // A destroyed area and a hidden one both count as a finished training.
  const TrainingArea* area = m_TrainingArea.Get();
  return area && area->Object().ActiveInHierarchy();
}

void TrainerAiController::ReleaseArea() {
  // Takes off the current speed: an upgrade while helping takes off the new value, and the area
  // keeps its speed at or above its own minimum.
  if (TrainingArea* area = m_TrainingArea.Get()) {
    area->DicreaseSpeed(m_TrainingSpeed, m_TrainingCostumerAnimationSpeed);
    area->AiTrainerStopHelpTraining();
  }
  m_TrainingArea = nullptr;
  if (Animator* a = m_Animator.Get()) a->SetBool("Training", false);
  m_AiSpeechPopUpHolder->EndTrainingSpeechPopUp(0);
  // The next frame searches again, and the walk home starts there if no area is free.
  m_AiTrainerStates = AiTrainerStates::FindEmptyTrainingArea;
}
