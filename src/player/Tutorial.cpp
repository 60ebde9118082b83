#include "player/Tutorial.h"

#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "economy/GameProgressionManager.h"
#include "economy/PurchareArea.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/TutorialManager.h"

void Tutorial::OnCreated() {
  Engine* engine = Engine::Current();
  if (!m_FloatingJoystick) m_FloatingJoystick = engine->FindObjectOfType<Joystick>(true);
  if (!m_CameraBrain) m_CameraBrain = engine->FindObjectOfType<FollowRig>(true);
}

void Tutorial::OnTriggerStay(Collider& other) {
  if (m_Completed || !other.CompareTag("Player")) return;
  if (m_ReceptionDesk) {
    if (FirstClientPaid()) {
      ActivateObjects();
      CameraMoveAnimation();
    }
    return;
  }
  if (m_PurchareArea) {
    if (m_PurchareArea->IsPaidEnoughMoney()) {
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
  m_Completed = true;
  Ref<SceneObject> self = &Object();
  Tweens::Scale(GetTransform(), glm::vec3(0.5f), 0.1f)->SetEase(Ease::InOutSine)->OnComplete([self] {
    if (self) self->SetActive(false);
  });
  if (auto* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
  for (auto& target : m_GameObjectsTargets)
    if (target) target->SetActive(true);
  if (m_TutorialPassedTarget) m_TutorialPassedTarget->TutorialPassed();
  if (m_UnlockAreasTarget) m_UnlockAreasTarget->UnlockAreas();
  m_GameObjects.Invoke();
}

void Tutorial::CameraMoveAnimation() {
  if (!m_FloatingJoystick || !m_CameraBrain) OnCreated();
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) return;
  Ref<FollowRig> rig = brain;
  Ref<Joystick> stick = m_FloatingJoystick;
  brain->SetEnabled(false);
  if (stick) stick->SetEnabled(false);
  Transform& camera = brain->GetTransform();
  movePosition = camera.LocalPosition();
  const glm::vec3 back = movePosition;
  const float backTime = 0.7f * m_CameraMoveTime;
  const float backDelay = m_CameraMoveDelayBackward;
  const Ease ease = m_CameraMoveEase;
  Tweens::LocalMove(camera, m_CameraMovePosition, m_CameraMoveTime)
      ->SetDelay(m_CameraMoveDelayForward)
      ->SetEase(ease)
      ->OnComplete([rig, stick, back, backTime, backDelay, ease] {
        if (!rig) return;
        Tweens::LocalMove(rig->GetTransform(), back, backTime)
            ->SetDelay(backDelay)
            ->SetEase(ease)
            ->OnComplete([rig, stick] {
              if (rig) rig->SetEnabled(true);
              if (stick) stick->SetEnabled(true);
            });
      });
}
