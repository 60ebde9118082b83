/*
 * Raises the offer once per visit, guarded by a flag that closing the panel or putting the bag out
 * again clears. The bag's animation is restarted on creation and at each new placement.
 */
#include "economy/Reward.h"

#include "economy/RewardAnimation.h"
#include "platform/core/SceneObject.h"

void Reward::OnCreated() {
  if (!m_RewardAnimation) m_RewardAnimation = Object().GetComponentInChildren<RewardAnimation>(true);
  if (m_RewardAnimation) m_RewardAnimation->AnimationReward();
}

void Reward::OpenRewardPanel() {
  if (m_IsRewardPanelOpen) return;
  m_IsRewardPanelOpen = true;
  OnBagColide.Invoke();
}

void Reward::ActivateReward(glm::vec3 position) {
  m_IsRewardPanelOpen = false;
  // Stopped before the move so that no running tween writes an old position over the new one.
  if (m_RewardAnimation) m_RewardAnimation->KillDoTween();
  GetTransform().SetPosition(position);
  if (m_RewardAnimation) m_RewardAnimation->AnimationReward();
  Object().SetActive(true);
}
