#pragma once
// Reward: the money bag on the floor. Standing still on it opens the offer to watch a video for
// its coins, once per visit.
#include <glm/glm.hpp>

#include "core/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RewardAnimation;
class RewardManager;

class Reward : public Component {
 public:
  // Raised when the offer must open; the game manager opens the panel with the bag's value.
  static inline Event<>& OnBagColide = GameEvents::BagColide;

  void OpenRewardPanel();
  void CloseRewardPanel() { m_IsRewardPanelOpen = false; }
  void ActivateReward(glm::vec3 position);

  Ref<RewardManager> m_RewardManager;
  Ref<RewardAnimation> m_RewardAnimation;
  bool m_IsRewardPanelOpen = false;

 protected:
  void OnCreated() override;
};
