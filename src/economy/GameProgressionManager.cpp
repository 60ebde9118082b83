/*
 * Runs the purchase spots through a camera sweep: UnlockAreas takes the camera and controls,
 * QueueFlights chains a flight and an activation for each due spot, FlightsDone sends the camera
 * home and Finish hands everything back. m_Sweeping allows one sweep at a time, and m_SweepPending
 * remembers a purchase made meanwhile. Each CameraFlights::Begin is matched by one Land, from
 * Finish or, if the sweep is cut short, from OnDestroyed.
 */
#include "economy/GameProgressionManager.h"

#include "economy/CameraFlights.h"
#include "economy/PurchareArea.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowRig.h"

void GameProgressionManager::OnCreated() {
  if (m_ProgressLabels.empty())
    for (size_t i = 0; i < m_UnlockPurchareAreas.size(); ++i) {
      ProgressLabel entry;
      entry.m_UnlockPurchareArea = m_UnlockPurchareAreas[i];
      // A spot without a list of its own keeps an empty one, which OrUnlock counts as met.
      if (i < m_NeedToBeUnlocked.size()) entry.m_NeedToBeUnlocked = m_NeedToBeUnlocked[i];
      m_ProgressLabels.push_back(std::move(entry));
    }
}

void GameProgressionManager::OnEnabled() {
  m_OnPurchase = PurchareArea::m_UnlockSecondPurchareAreas.Subscribe([this] { UnlockAreas(); });
}

void GameProgressionManager::OnDisabled() { m_OnPurchase.Reset(); }

void GameProgressionManager::OnDestroyed() {
  if (!m_Sweeping) return;
  m_Sweeping = false;
  CameraFlights::Land();
}

void GameProgressionManager::OnStart() { UnlockAreas(); }

bool GameProgressionManager::OrUnlock(int i) const {
  if (i < 0 || i >= static_cast<int>(m_ProgressLabels.size())) return false;
  for (auto& need : m_ProgressLabels[i].m_NeedToBeUnlocked)
    if (!need || !need->m_IsUnlocked) return false;
  return true;
}

bool GameProgressionManager::IsDue(int i) const {
  PurchareArea* spot = m_ProgressLabels[i].m_UnlockPurchareArea.Get();
  if (!spot || spot->m_IsUnlocked || spot->m_PurchareObjectActivated) return false;
  return OrUnlock(i);
}

bool GameProgressionManager::WillBeUnlockAreas() {
  for (int i = 0; i < static_cast<int>(m_ProgressLabels.size()); ++i)
    if (IsDue(i)) return true;
  return false;
}

void GameProgressionManager::UnlockAreas() {
  // A purchase during a sweep is looked at when the sweep's flights are over, so the camera never
  // has two flights at once and always comes back to where it started.
  if (m_Sweeping) {
    m_SweepPending = true;
    return;
  }
  m_Sweeping = true;
  CameraFlights::Begin();
  m_DisableMovement.Invoke();
  if (FollowRig* brain = m_CameraBrain.Get()) {
    brain->SetEnabled(false);
    movePosition = brain->GetTransform().LocalPosition();
  }
  QueueFlights();
}

void GameProgressionManager::QueueFlights() {
  SequencePtr seq = Tweens::NewSequence();
  FollowRig* brain = m_CameraBrain.Get();
  for (int i = 0; i < static_cast<int>(m_ProgressLabels.size()); ++i) {
    if (!IsDue(i)) continue;
    Ref<PurchareArea> spot = m_ProgressLabels[i].m_UnlockPurchareArea;
    if (brain) {
      const glm::vec3 p = spot->GetTransform().Position();
      // The first flight starts without a pause. With the default times and two due spots, the
      // camera reaches the first at 0.8 s, pauses 0.5 s and reaches the second at 2.1 s.
      seq->AppendInterval(m_FirstItem ? m_CameraMoveDelayForward : 0);
      seq->Append(Tweens::LocalMove(brain->GetTransform(), {p.x, kViewHeight, p.z - kViewBack}, m_CameraMoveTime)
                      ->SetEase(m_CameraMoveEase));
    }
    // Appended after the move, so the spot goes on offer once the camera is there; the Ref covers
    // a spot destroyed meanwhile.
    seq->AppendCallback([spot] {
      if (spot) spot->ActivatePurchare();
    });
    m_FirstItem = true;
  }
  Ref<GameProgressionManager> self = this;
  seq->OnComplete([self] {
    if (self) self->FlightsDone();
  });
}

void GameProgressionManager::FlightsDone() {
  // The new flights leave from where the camera is now; movePosition still holds the place where
  // the sweep began.
  if (m_SweepPending) {
    m_SweepPending = false;
    QueueFlights();
    return;
  }
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) {
    Finish();
    return;
  }
  Ref<GameProgressionManager> self = this;
  Tweens::LocalMove(brain->GetTransform(), movePosition, 0.7f * m_CameraMoveTime)
      ->SetDelay(m_CameraMoveDelayBackward)
      ->SetEase(m_CameraMoveEase)
      ->OnComplete([self] {
        if (self) self->Finish();
      });
}

void GameProgressionManager::Finish() {
  m_EnableMovement.Invoke();
  if (FollowRig* brain = m_CameraBrain.Get()) brain->SetEnabled(true);
  m_FirstItem = false;
  m_Sweeping = false;
  // A purchase during the flight home starts a new sweep here. Its Begin runs before the Land
  // below, so with no other flight the count goes 1, 2, 1 and a waiting interstitial stays held.
  if (m_SweepPending) {
    m_SweepPending = false;
    UnlockAreas();
  }
  CameraFlights::Land();
}
