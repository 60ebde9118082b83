/*
 * Turns stick input into a step, a gradual turn and a smoothed "Run" value for the animator. That
 * value outlives the frame and also decides whether the player counts as standing still. Saved
 * state holds the position alone.
 */
#include "player/Mover.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"

void Mover::FeedRun() {
  m_Animator->SetFloat("Run", m_RunAnimationTransition);
}

void Mover::SetMoveDirection(float x, float z) {
  const glm::vec3 d(x, 0, z);
  // A stick at (0.2, 0.1) has length of about 0.22, so the character stays put and its run value
  // sinks.
  if (glm::length(d) < 0.25f) {
    AnimationMoveTransitionCancel();
    return;
  }
  RotationCharackter(d);
  const glm::vec3 offset = d * m_MoveSpeed * Time::DeltaTime();
  if (m_NavMeshAgent->IsActiveAndEnabled())
    m_NavMeshAgent->Move(offset);
  else
    GetTransform().SetPosition(GetTransform().Position() + offset);
  AnimationTransitionMove(d);
}

void Mover::RotationCharackter(glm::vec3 moveDirection) {
  if (glm::length(moveDirection) < 1e-6f) return;
  const glm::quat look = glm::quatLookAtLH(glm::normalize(moveDirection), glm::vec3(0, 1, 0));
  // At the default speed a 0.02 s frame covers 0.2 of the remaining turn; the clamp stops a long
  // frame from overshooting.
  const float t = Mathf::Clamp01(Time::DeltaTime() * m_RotateSpeed);
  GetTransform().SetRotation(PortableMath::Slerp(GetTransform().Rotation(), look, t));
}

void Mover::AnimationTransitionMove(glm::vec3 moveDirection) {
  m_RunAnimationTransition = Mathf::Lerp(m_RunAnimationTransition, glm::length(moveDirection),
                                         Time::DeltaTime() * m_TransitionForwardSpeed);
  FeedRun();
}

void Mover::AnimationMoveTransitionCancel() {
  if (m_RunAnimationTransition <= 0) return;
  // At the defaults and 0.02 s frames, each keeps 0.84 of the value, so a full run needs 14 frames
  // to drop below kStandingStill.
  m_RunAnimationTransition = Mathf::Lerp(m_RunAnimationTransition, 0, Time::DeltaTime() * m_TransitionBackwardSpeed);
  FeedRun();
}

StateMap Mover::CaptureState() {
  const glm::vec3 p = GetTransform().Position();
  StateMap s;
  s.SetFloat("X", p.x);
  s.SetFloat("Y", p.y);
  s.SetFloat("Z", p.z);
  return s;
}

void Mover::RestoreState(const StateMap& s) {
  const glm::vec3 p(s.GetFloat("X"), s.GetFloat("Y"), s.GetFloat("Z"));
  GetTransform().SetPosition(p);
  // An active agent is warped too, so it continues from the restored place.
  if (m_NavMeshAgent->IsActiveAndEnabled()) m_NavMeshAgent->Warp(p);
}
