#include "customers/AiMover.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"

namespace {
// The run blend is done easing down below this value.
constexpr float kStopped = 0.1f;
// The final turn is done at this share of the way.
constexpr float kTurned = 0.6f;
// Closer than this a walker steps straight to its spot.
constexpr float kFinalApproach = 1.0f;
}  // namespace

void AiMover::SetDestination(SceneObject& target) { SetMovePosition(target.GetTransform().Position()); }

void AiMover::SetMovePosition(glm::vec3 position) {
  NavAgent* agent = m_NavMeshAgent.Get();
  if (agent && agent->Object().ActiveInHierarchy() && (agent->IsEnabled() || m_LeftTheCrowd) &&
      FinalApproach(*agent, position))
    return;
  if (agent) {
    agent->isStopped = false;
    agent->SetDestination(position);
  }
  UpdateAnimator();
}

bool AiMover::FinalApproach(NavAgent& agent, glm::vec3 position) {
  // The last steps go straight to the spot, out of the crowd: the crowd keeps walkers apart, which
  // would hold a customer short of its spot while someone (the player, another customer) stands
  // close by or on it.
  Transform& t = GetTransform();
  const glm::vec3 here = t.Position();
  const glm::vec3 to(position.x - here.x, 0, position.z - here.z);
  const float distance = glm::length(to);
  if (distance > kFinalApproach) {
    if (m_LeftTheCrowd && !agent.IsEnabled()) agent.SetEnabled(true);
    m_LeftTheCrowd = false;
    return false;
  }
  if (agent.IsEnabled()) {
    agent.SetEnabled(false);
    m_LeftTheCrowd = true;
  }
  const float dt = Time::DeltaTime();
  const float step = std::min(distance, agent.speed * dt);
  if (step > 0) t.SetPosition(here + to / distance * step);
  m_RunAnimationTransition = dt > 0 ? step / dt : 0;
  FeedRun();
  return true;
}

bool AiMover::IsStoppedMove(SceneObject& destination) {
  if (AnimationMoveTransitionCancel() && FaceTarget(destination)) return true;
  m_NavMeshAgent->isStopped = true;
  return false;
}

bool AiMover::AnimationMoveTransitionCancel() {
  if (m_RunAnimationTransition <= kStopped) return true;
  const float t = std::min(1.0f, Time::DeltaTime() * m_TransitionBackwardSpeed);
  m_RunAnimationTransition += (0 - m_RunAnimationTransition) * t;
  FeedRun();
  return false;
}

bool AiMover::FaceTarget(SceneObject& destination) {
  if (m_RotationPercent >= kTurned) {
    m_RotationPercent = 0;
    return true;
  }
  m_RotationPercent += m_RotationSpeed * Time::DeltaTime();
  Transform& t = GetTransform();
  t.SetRotation(PortableMath::Slerp(t.Rotation(), destination.GetTransform().Rotation(), std::min(1.0f, m_RotationPercent)));
  return false;
}

void AiMover::UpdateAnimator() {
  NavAgent* agent = m_NavMeshAgent.Get();
  const glm::vec3 velocity = agent && agent->IsActiveAndEnabled() ? agent->Velocity() : glm::vec3(0);
  // Forward speed in the character's own frame.
  m_RunAnimationTransition = glm::dot(velocity, GetTransform().Forward());
  FeedRun();
}

void AiMover::FeedRun() {
  m_Animator->SetFloat("Run", m_RunAnimationTransition);
}

bool AiMover::WalkToTarget(AiMover* mover, const Transform& self, Ref<SceneObject>& target) {
  SceneObject* spot = target.Get();
  if (!spot) return true;
  const glm::vec3 a = self.Position(), b = spot->GetTransform().Position();
  if (glm::length(glm::vec2(a.x - b.x, a.z - b.z)) <= kArrived && (!mover || mover->IsStoppedMove(*spot))) {
    target = nullptr;
    return true;
  }
  if (mover) mover->SetDestination(*spot);
  return false;
}
