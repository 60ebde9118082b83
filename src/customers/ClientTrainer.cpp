/*
 * Gives a training area a speed bonus while this object's collider stays in its zone, and takes it
 * back on leaving, on disabling or when the training ends. Entering only records the area; the
 * stay callback grants the bonus, and every way out goes through DisableTraining. The m_AddSpeed
 * flag means the recorded area currently holds the bonus.
 */
#include "customers/ClientTrainer.h"

#include "audio/The.h"
#include "core/GameManager.h"
#include "economy/CameraFlights.h"
#include "customers/SpeechPopUpHolder.h"
#include "customers/TrainingArea.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/Collider.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"

namespace {
TrainingArea* AreaOf(Collider& c) {
  return c.CompareTag("TrainingArea") ? c.AttachedObject().GetComponent<TrainingArea>() : nullptr;
}
}  // namespace

void ClientTrainer::OnCreated() {
  m_Mover = GetComponent<IPlayerMover>();
  if (!m_Mover) m_Mover = Object().GetComponentInParent<IPlayerMover>();
}

void ClientTrainer::OnTriggerEnter(Collider& other) {
  TrainingArea* area = AreaOf(other);
  if (!area) return;
  // Leaving one zone for another takes the help away from the first.
  if (m_AddSpeed && m_TrainingArea.Get() != area) DisableTraining();
  m_TrainingArea = area;
  m_AddSpeed = false;
  m_SpeechPopUpHolder->ResetTimer();
  The::Play(&Sounds::startTraining);
  The::Play(&Sounds::trainingSound);
}

void ClientTrainer::OnTriggerStay(Collider& other) {
  TrainingArea* area = AreaOf(other);
  // Where zones overlap, only the one entered last counts.
  if (!area || area != m_TrainingArea.Get()) return;
  if (area->IsTraining()) {
    area->EndTraining();
    if (GameManager::MayOfferInterstitial())
      Tweens::DelayedCall(kInterstitialDelay, [] { CameraFlights::OfferInterstitial(OrvaleConfig::AD_INTERSTITIAL_COSTUMER_TRAINING); }, true);
    if (m_AddSpeed) DisableTraining();
    return;
  }
  m_SpeechPopUpHolder->ActivatePopUp();
  // Runs before the early return below, so the pose follows walking and standing on each stay
  // call, while the bonus is granted once. Without a mover it counts as standing still.
  SetTrainingAnimation(m_Mover ? m_Mover->IsStandingStill() : true);
  if (m_AddSpeed) return;
  m_AddSpeed = true;
  area->PlayerTrainerHelpsTraining(true);
  area->IncreaseSpeed(m_ClientTrainingSpeed, m_ClientAnimationTrainingSpeed);
}

void ClientTrainer::OnTriggerExit(Collider& other) {
  if (AreaOf(other) == m_TrainingArea.Get() && m_AddSpeed) DisableTraining();
}

void ClientTrainer::OnDisabled() {
  if (m_AddSpeed) DisableTraining();
}

void ClientTrainer::DisableTraining() {
  m_AddSpeed = false;
  SetTrainingAnimation(false);
  // The area may be gone by now; the flag, animation, pop-up and sound are still reset.
  if (TrainingArea* area = m_TrainingArea.Get()) {
    area->PlayerTrainerHelpsTraining(false);
    // Passes the same two fields as IncreaseSpeed, so they must not change while the bonus is on.
    area->DicreaseSpeed(m_ClientTrainingSpeed, m_ClientAnimationTrainingSpeed);
  }
  m_SpeechPopUpHolder->DiActivatePOpUp();
  The::StopAll(&Sounds::trainingSound);
}

void ClientTrainer::SetTrainingAnimation(bool on) {
  m_Animator->SetBool("Training", on);
}
