#pragma once
// RewardManager: now and then puts a money bag on the floor near the player, worth a multiple of
// the cheapest spot on offer, while a rewarded video is ready to pay for it.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "core/CorePorts.h"
#include "economy/IRewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class PurchareArea;
class Reward;
class Scene;

class RewardManager : public Component, public IRewardMoney {
 public:
  int GetRewardMoneyCount() override;
  int ReturnSmallestCost();
  glm::vec3 SpawnPosition();
  void DiactivateReward();
  Transform* ReturnRewardPosition() const;
  bool IsRewardOut() const { return m_ActivatedReward; }

  // Builds the bag (its object carries a Reward).
  Prefab m_MoneyBag;
  // The rewarded video the bag offers; its builder gives it the publisher's, a test one of its own.
  IRewardedVideo* m_RewardedVideo = nullptr;
  std::vector<Ref<SceneObject>> m_RewardSpawnPoints;
  Ref<SceneObject> m_Player;
  float m_SpawnTime = 0;
  Ref<Reward> m_SpawnedReward;
  std::vector<Ref<PurchareArea>> m_PurchareAreas;  // every spot of the scene
  bool m_ActivatedReward = false;
  int minimumPurchareCost = 0;
  float m_Multiplaier = 1;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void SpawnBag();
};
