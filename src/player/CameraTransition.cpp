/*
 * Flies the camera to a worker, upgrades it on arrival and flies back. The rig, joystick and panel
 * are put aside at the start and restored when the return completes, with the steps chained
 * through tween completions.
 */
#include "player/CameraTransition.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "economy/CameraFlights.h"
#include "economy/IWorkerStats.h"

void CameraTransition::VisitWorker(SceneObject& target, IWorkerStats& worker, Component* panel,
                                   PanelAction closePanel, PanelAction openPanel) {
  m_UpgradePanel = panel;
  m_DiActivatePanel = std::move(closePanel);
  m_ActivatePanel = std::move(openPanel);
  CameraMoveAnimation(target, worker);
}

void CameraTransition::CameraMoveAnimation(SceneObject& target, IWorkerStats& worker) {
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) {
    // With no camera to fly, the upgrade still happens at once and the panel is left alone.
    worker.Upgrade();
    return;
  }
  Transform& camera = brain->GetTransform();
  m_CameraMovePosition = camera.LocalPosition();
  CameraFlights::Begin();
  brain->SetEnabled(false);
  if (m_FloatingJoystick) m_FloatingJoystick->SetEnabled(false);
  if (m_UpgradePanel && m_DiActivatePanel) m_DiActivatePanel(*m_UpgradePanel);

  Ref<CameraTransition> self = this;
  // The worker may go away during the flight; it is upgraded only if it is still there.
  Ref<SceneObject> shown = &target;
  // A raw pointer, used only after shown is checked, so the stats must live as long as the target
  // object.
  IWorkerStats* stats = &worker;
  Tweens::LocalMove(camera, target.GetTransform().Position() + kViewOffset, m_CameraMoveTime)
      ->SetDelay(m_CameraMoveDelayForward)
      ->SetEase(m_CameraMoveEase)
      ->OnComplete([self, shown, stats] {
        if (shown) stats->Upgrade();
        // Back lands the flight itself; with this component gone, it must be landed here.
        if (self)
          self->Back();
        else
          CameraFlights::Land();
      });
}

void CameraTransition::Back() {
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) {
    CameraFlights::Land();
    return;
  }
  Ref<CameraTransition> self = this;
  Tweens::LocalMove(brain->GetTransform(), m_CameraMovePosition, 0.7f * m_CameraMoveTime)
      ->SetDelay(m_CameraMoveDelayBackward)
      ->SetEase(m_CameraMoveEase)
      ->OnComplete([self] {
        if (self) {
          // The rig returns only after the tween ends, or both would move the camera.
          if (self->m_CameraBrain) self->m_CameraBrain->SetEnabled(true);
          if (self->m_FloatingJoystick) self->m_FloatingJoystick->SetEnabled(true);
          if (self->m_UpgradePanel && self->m_ActivatePanel) self->m_ActivatePanel(*self->m_UpgradePanel);
        }
        // Outside the check, so the flight ends even if this component has gone.
        CameraFlights::Land();
      });
}
