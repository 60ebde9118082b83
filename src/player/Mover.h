#pragma once
// Mover: moves, turns and animates the player's character from the stick, and saves where it is.
#include <glm/glm.hpp>

#include "core/ISaveable.h"
#include "economy/IPlayerMover.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class NavAgent;
class Animator;

class Mover : public Component, public ISaveable, public IPlayerMover {
 public:
  // At most this "Run" value the player counts as standing still (paying, taking a bag).
  static constexpr float kStandingStill = 0.1f;

  // One frame of stick input: x is world x, z is world z.
  void SetMoveDirection(float x, float z);
  void RotationCharackter(glm::vec3 moveDirection);
  void AnimationTransitionMove(glm::vec3 moveDirection);
  void AnimationMoveTransitionCancel();
  void CancelMove() { AnimationMoveTransitionCancel(); }
  float ReturnRunAnimationTransitionFloat() const { return m_RunAnimationTransition; }
  bool IsStandingStill() const override { return m_RunAnimationTransition <= kStandingStill; }

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  Ref<NavAgent> m_NavMeshAgent;
  float m_MoveSpeed = 5;
  float m_RotateSpeed = 10;
  Ref<Animator> m_Animator;
  float m_TransitionForwardSpeed = 8;
  float m_TransitionBackwardSpeed = 8;
  float m_RunAnimationTransition = 0;

  template <class V>
  void Visit(V& v) {
    v("m_NavMeshAgent", m_NavMeshAgent, kRequired);
    v("m_MoveSpeed", m_MoveSpeed);
    v("m_RotateSpeed", m_RotateSpeed);
    v("m_Animator", m_Animator, kRequired);
    v("m_TransitionForwardSpeed", m_TransitionForwardSpeed);
    v("m_TransitionBackwardSpeed", m_TransitionBackwardSpeed);
  }

 private:
  void FeedRun();
};
