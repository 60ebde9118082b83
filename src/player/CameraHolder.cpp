/*
 * Builds the outward and return camera flights as sequences and keeps CameraFlights told while one
 * is under way. Without a rig, callers get an empty sequence.
 */
#include "player/CameraHolder.h"

#include "economy/CameraFlights.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowRig.h"

SequencePtr CameraHolder::CameraMoveAnimationToPosition(Transform& target) {
  SequencePtr seq = Tweens::NewSequence();
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) return seq;
  Transform& camera = brain->GetTransform();
  movePosition = camera.LocalPosition();
  // A second flight out before the return does not begin again, since only one Land follows.
  if (!m_Flying) CameraFlights::Begin();
  m_Flying = true;
  // Happens on the call, before the sequence plays, so the rig cannot pull against the tween.
  brain->SetEnabled(false);
  seq->AppendInterval(m_CameraMoveDelayForward);
  seq->Append(Tweens::LocalMove(camera, target.Position() + kViewOffset, m_CameraMoveTime)->SetEase(m_CameraMoveEase));
  return seq;
}

void CameraHolder::OnDestroyed() {
  if (!m_Flying) return;
  m_Flying = false;
  CameraFlights::Land();
}

SequencePtr CameraHolder::CameraBackToPlayer() {
  SequencePtr seq = Tweens::NewSequence();
  FollowRig* brain = m_CameraBrain.Get();
  if (!brain) return seq;
  Ref<FollowRig> rig = brain;
  Ref<CameraHolder> self = this;
  seq->AppendInterval(m_CameraMoveDelayBackward);
  seq->Append(Tweens::LocalMove(brain->GetTransform(), movePosition, 0.7f * m_CameraMoveTime)->SetEase(m_CameraMoveEase));
  seq->AppendCallback([rig, self] {
    if (rig) rig->SetEnabled(true);
    // If the holder was destroyed, OnDestroyed has already landed the flight.
    if (self && self->m_Flying) {
      self->m_Flying = false;
      CameraFlights::Land();
    }
  });
  return seq;
}
