#pragma once
// AiMover: walks a character (customer, trainer, plumber) over the navigation mesh to a spot, then
// eases its run blend down and turns it to the spot's facing.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;
class NavAgent;

class AiMover : public Component {
 public:
  // Arrival: within this distance of the spot on the floor, stopped and turned.
  static constexpr float kArrived = 0.1f;
  // One frame of walking a character to its target. True once it has arrived (the target is then
  // cleared), or when it has none; otherwise it keeps heading there.
  static bool WalkToTarget(AiMover* mover, const Transform& self, Ref<SceneObject>& target);

  void SetDestination(SceneObject& target);
  void SetMovePosition(glm::vec3 position);
  // True once the character has stopped and turned to the destination's rotation.
  bool IsStoppedMove(SceneObject& destination);
  bool AnimationMoveTransitionCancel();
  bool FaceTarget(SceneObject& destination);
  void UpdateAnimator();

  float ReturnRunAnimationTransition() const { return m_RunAnimationTransition; }

  Ref<NavAgent> m_NavMeshAgent;
  Ref<Animator> m_Animator;
  float m_TransitionBackwardSpeed = 8;
  float m_RotationSpeed = 3;

  template <class V>
  void Visit(V& v) {
    v("m_NavMeshAgent", m_NavMeshAgent, kRequired);
    v("m_Animator", m_Animator, kRequired);
    v("m_TransitionBackwardSpeed", m_TransitionBackwardSpeed);
    v("m_RotationSpeed", m_RotationSpeed);
  }

 private:
  void FeedRun();
  bool FinalApproach(NavAgent& agent, glm::vec3 position);

  float m_RunAnimationTransition = 0;
  float m_RotationPercent = 0;
  bool m_LeftTheCrowd = false;  // the agent is off for the last steps to a spot
};
