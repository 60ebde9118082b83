/*
 * Chains two camera flights around the raising of a worker: out to the worker, then back to where
 * the camera started. Each stage begins in the kill callback of the tween before it, so the order
 * rests on those callbacks. The callbacks outlive this call, so they hold references to the rig,
 * panel and worker object and test them before use.
 */
#include "staff/WorkerCameraVisit.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/CameraHolder.h"
#include "staff/IWorkerStats.h"
#include "staff/UpgradePanel.h"

namespace {
// The flight's timing: the scene's camera holder when there is one, else these.
struct Timing {
  float moveTime = 0.8f, delayForward = 0.2f, delayBackward = 0.2f;
  Ease ease = Ease::InOutSine;
};

// Returns a copy, so a flight under way does not depend on the holder still existing.
Timing SceneTiming(Engine& engine) {
  Timing t;
  if (const CameraHolder* holder = engine.FindObjectOfType<CameraHolder>()) {
    t.moveTime = holder->m_CameraMoveTime;
    t.delayForward = holder->m_CameraMoveDelayForward;
    t.delayBackward = holder->m_CameraMoveDelayBackward;
    t.ease = holder->m_CameraMoveEase;
  }
  return t;
}

void SetControls(Engine& engine, bool enabled) {
  for (Joystick* stick : engine.FindObjectsOfType<Joystick>(true)) stick->SetEnabled(enabled);
}
}  // namespace

void WorkerCameraVisit::CameraMoveAnimation(SceneObject& target, IWorkerStats& worker, UpgradePanel* panel) {
  Engine* engine = Engine::Current();
  FollowRig* rig = engine ? engine->FindObjectOfType<FollowRig>() : nullptr;
  if (!rig || !Tweens::Current()) {
    worker.Upgrade();
    if (panel) panel->ActivatePanel();
    return;
  }
  const Timing timing = SceneTiming(*engine);
  Transform& camera = rig->GetTransform();
  // Read before the flight starts, in the same local space that LocalMove writes.
  const glm::vec3 home = camera.LocalPosition();
  // The rig stays off while the tweens own the camera's position.
  rig->SetEnabled(false);
  SetControls(*engine, false);
  if (panel) panel->DiActivatePanel();

  Ref<FollowRig> rigRef = rig;
  Ref<UpgradePanel> panelRef = panel;
  // A plain pointer cannot tell when its worker is gone, so workerObject is kept beside it and
  // tested first. This needs target to be the object that carries the worker.
  IWorkerStats* raised = &worker;
  Ref<SceneObject> workerObject = target;
  auto back = [rigRef, panelRef, home, timing] {
    FollowRig* r = rigRef.Get();
    if (!r) return;
    // The way back takes 70 percent of the way out. With the default timing that is 0.56 s, and
    // the whole visit lasts 0.2 + 0.8 + 0.2 + 0.56 = 1.76 s.
    Tweens::LocalMove(r->GetTransform(), home, 0.7f * timing.moveTime)
        ->SetDelay(timing.delayBackward)
        ->SetEase(timing.ease)
        ->OnKill([rigRef, panelRef] {
          if (FollowRig* r2 = rigRef.Get()) r2->SetEnabled(true);
          if (Engine* e = Engine::Current()) SetControls(*e, true);
          if (UpgradePanel* p = panelRef.Get()) p->ActivatePanel();
        });
  };
  // A worker at (3, 0, 5) gives a destination of (3, 14.5, -7.5).
  Tweens::LocalMove(camera, target.GetTransform().Position() + kViewOffset, timing.moveTime)
      ->SetDelay(timing.delayForward)
      ->SetEase(timing.ease)
      // A flight cut short still raises the worker that was paid for, and gives the controls back.
      ->OnKill([workerObject, raised, back] {
        if (workerObject) raised->Upgrade();
        back();
      });
}
