/*
 * Completes a tutorial step while the player stands in its trigger. OnTriggerStay tests the step's
 * condition and, once it holds, calls ActivateObjects, with a camera flight for the desk and
 * purchase cases. m_Completed lets the step complete once, m_Flying holds HandOver back until the
 * camera has returned, and m_HandedOver stops a second hand-over. The delayed callbacks hold Refs
 * and test them, since the step may be gone when they run.
 */
#include "player/Tutorial.h"

#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "economy/CameraFlights.h"
#include "economy/GameProgressionManager.h"
#include "economy/PurchareArea.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/TutorialManager.h"

void Tutorial::OnTriggerStay(Collider& other) {
  if (m_Completed || !other.CompareTag("Player")) return;
  // The first reference that is set decides, and its branch returns even when the condition fails:
  // a step with a desk ignores its purchase area. With none set, reaching the zone is enough.
  if (m_ReceptionDesk) {
    if (FirstClientPaid()) {
      ActivateObjects();
      CameraMoveAnimation();
    }
    return;
  }
  if (m_PurchareArea) {
    if (m_PurchareArea->IsPaidEnoughMoney()) {
      // The flight starts before completion here and after it in the desk case. Both orders work,
      // because ActivateObjects puts off its look at m_Flying through a delayed call.
      CameraMoveAnimation();
      ActivateObjects();
    }
    return;
  }
  if (m_TrainingArea) {
    if (FirstClientTraining()) ActivateObjects();
    return;
  }
  ActivateObjects();
}

bool Tutorial::FirstClientPaid() {
  if (m_ReadFirstClientPaid) return m_ReadFirstClientPaid(*m_ReceptionDesk);
  return m_ReceptionDesk->IsFirstClientPaid();
}

bool Tutorial::FirstClientTraining() {
  if (m_ReadFirstClient) return m_ReadFirstClient(*m_TrainingArea);
  return m_TrainingArea->IsFirstClientEndTraining();
}

void Tutorial::ActivateObjects() {
  if (m_Completed) return;
  // Set before targets are woken and the event is raised, so a call that comes back here during
  // that work returns at the guard.
  m_Completed = true;
  Ref<SceneObject> self = &Object();
  // The object must stay active while it shrinks, so it is switched off only when the tween ends;
  // the collider goes at once.
  Tweens::Scale(GetTransform(), glm::vec3(0.5f), 0.1f)->SetEase(Ease::InOutSine)->OnComplete([self] {
    if (self) self->SetActive(false);
  });
  if (auto* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
  for (auto& target : m_GameObjectsTargets)
    if (target) target->SetActive(true);
  if (m_TutorialPassedTarget) m_TutorialPassedTarget->TutorialPassed();
  if (m_UnlockAreasTarget) {
    // A step may fly the camera right after completing: look again once this frame's work is done,
    // and leave the hand-over to the flight's end if there is one.
    Ref<Tutorial> self = this;
    Tweens::DelayedCall(0, [self] {
      if (self && !self->m_Flying) self->HandOver();
    });
  }
  m_GameObjects.Invoke();
}

void Tutorial::CameraMoveAnimation() {
  if (!m_FloatingJoystick || !m_CameraBrain) OnCreated();
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) return;
  Ref<FollowRig> rig = brain;
  Ref<Joystick> stick = m_FloatingJoystick;
  Ref<Tutorial> self = this;
  m_Flying = true;
  // Each Begin is paired with one Land: in the first callback if the rig is gone, otherwise after
  // the way back.
  CameraFlights::Begin();
  brain->SetEnabled(false);
  if (stick) stick->SetEnabled(false);
  Transform& camera = brain->GetTransform();
  movePosition = camera.LocalPosition();
  const glm::vec3 back = movePosition;
  // The return takes 0.7 of the outward time. With the defaults the whole flight lasts 0.2 + 0.8 +
  // 0.2 + 0.56 = 1.76 seconds.
  const float backTime = 0.7f * m_CameraMoveTime;
  const float backDelay = m_CameraMoveDelayBackward;
  const Ease ease = m_CameraMoveEase;
  Tweens::LocalMove(camera, m_CameraMovePosition, m_CameraMoveTime)
      ->SetDelay(m_CameraMoveDelayForward)
      ->SetEase(ease)
      ->OnComplete([rig, stick, self, back, backTime, backDelay, ease] {
        if (!rig) {
          CameraFlights::Land();
          return;
        }
        Tweens::LocalMove(rig->GetTransform(), back, backTime)
            ->SetDelay(backDelay)
            ->SetEase(ease)
            ->OnComplete([rig, stick, self] {
              // Rig, stick and flight are released before the step is tested, so a step destroyed
              // in mid-flight does not leave the controls off.
              if (rig) rig->SetEnabled(true);
              if (stick) stick->SetEnabled(true);
              CameraFlights::Land();
              if (!self) return;
              self->m_Flying = false;
              if (self->m_Completed) self->HandOver();
            });
      });
}

void Tutorial::HandOver() {
  if (m_HandedOver) return;
  // A spot paid in full is built a moment later, when the last coins have landed: what it opens is
  // due only then.
  if (PurchareArea* spot = m_PurchareArea.Get(); spot && !spot->IsUnlcokedArea()) {
    Ref<Tutorial> self = this;
    // Asks again every quarter second until the spot is unlocked; m_HandedOver is still false, so
    // the repeat passes the guard.
    Tweens::DelayedCall(0.25f, [self] {
      if (self) self->HandOver();
    });
    return;
  }
  m_HandedOver = true;
  if (GameProgressionManager* progression = m_UnlockAreasTarget.Get()) progression->UnlockAreas();
}
