/*
 * Counts up a wait while no bag is out, then places one at a spawn point picked by its distance to
 * the player, provided a rewarded video is ready. The first bag built is kept and reused for later
 * offers. DiactivateReward hides it and starts the next wait. The bag's worth is worked out on
 * request from the spots on offer and the remote config.
 */
#include "economy/RewardManager.h"

#include <algorithm>

#include "economy/PurchareArea.h"
#include "economy/Reward.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "publisher/Orvale.h"

namespace {
const char* const kSpawnTag = "RewardSpawnPositions";
}

void RewardManager::OnCreated() {
  Engine* engine = Engine::Current();
  m_Multiplaier = 1;
  if (!m_Player) m_Player = engine->FindWithTag("Player");
  // Hidden spots are kept too: a spot counts towards the bag's value whenever it is on offer.
  m_PurchareAreas.clear();
  for (auto* spot : engine->FindObjectsOfType<PurchareArea>(true)) m_PurchareAreas.emplace_back(spot);
}

void RewardManager::OnFrame() {
  if (m_ActivatedReward) return;
  const RemoteGameConfig& config = Orvale::remoteConfig;
  // The duration is read anew each frame, so a changed config also affects a wait already running.
  // With a duration of 60 and a multiplier of 0.5, the video is checked after just over 30
  // seconds.
  if (m_SpawnTime <= config.VideoRewardRequiringDuration * m_Multiplaier) {
    m_SpawnTime += Time::DeltaTime();
    return;
  }
  if (!m_RewardedVideo->IsReady()) {
    // Try again after half the usual wait.
    m_SpawnTime = 0;
    m_Multiplaier = 0.5f;
    return;
  }
  SpawnBag();
  m_ActivatedReward = true;
  m_Multiplaier = 1;
}

void RewardManager::SpawnBag() {
  const glm::vec3 at = SpawnPosition();
  if (m_SpawnedReward) {
    m_SpawnedReward->ActivateReward(at);
    return;
  }
  Engine* engine = Engine::Current();
  Scene* scene = Object().GetScene();
  SceneObject& bag = m_MoneyBag ? m_MoneyBag(*scene, nullptr) : scene->CreateObject("MoneyBag");
  bag.GetTransform().SetPosition(at);
  bag.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  Reward* reward = bag.GetComponent<Reward>();
  if (!reward) reward = &bag.AddComponent<Reward>();
  reward->m_RewardManager = this;
  m_SpawnedReward = reward;
  engine->Place(bag);
}

glm::vec3 RewardManager::SpawnPosition() {
  Engine* engine = Engine::Current();
  // Looked up afresh for each bag, so points that have come or gone since the last one are taken
  // into account.
  m_RewardSpawnPoints.clear();
  for (auto* o : engine->FindObjectsWithTag(kSpawnTag)) m_RewardSpawnPoints.emplace_back(o);
  if (!m_Player) m_Player = engine->FindWithTag("Player");
  const glm::vec3 player = m_Player ? m_Player->GetTransform().Position() : glm::vec3(0);
  // A floor without spawn points puts the bag beside the player rather than nowhere.
  if (m_RewardSpawnPoints.empty() || !m_RewardSpawnPoints.front()) return player + glm::vec3(1.5f, 0.02f, 0);
  glm::vec3 best = m_RewardSpawnPoints.front()->GetTransform().Position();
  float bestDistance = glm::distance(best, player);
  for (size_t i = 1; i < m_RewardSpawnPoints.size(); ++i) {
    SceneObject* point = m_RewardSpawnPoints[i].Get();
    if (!point || !point->ActiveInHierarchy()) continue;
    const glm::vec3 p = point->GetTransform().Position();
    const float d = glm::distance(p, player);
    if (d < bestDistance) {
      bestDistance = d;
      best = p + glm::vec3(0, 0.02f, 0);
    }
  }
  return best;
}

int RewardManager::ReturnSmallestCost() {
  if (m_PurchareAreas.empty())
    for (auto* spot : Engine::Current()->FindObjectsOfType<PurchareArea>(true)) m_PurchareAreas.emplace_back(spot);
  // Starting from the cap means a dearer spot never raises the result: with a cap of 500 and spots
  // at 800 and 300, the first is passed over and 300 is returned. With no spot on offer the cap
  // itself comes back.
  int cheapest = Orvale::remoteConfig.VideoRewardMaxPrice;
  for (auto& ref : m_PurchareAreas) {
    PurchareArea* spot = ref.Get();
    if (!spot || !spot->Object().ActiveInHierarchy() || spot->m_IsUnlocked || spot->m_IsShowers) continue;
    const int price = PurchareArea::ToCoins(spot->m_PurchareCost);
    if (cheapest != 0 && price >= cheapest) continue;
    cheapest = price;
  }
  return cheapest;
}

int RewardManager::GetRewardMoneyCount() {
  minimumPurchareCost = ReturnSmallestCost();
  const RemoteGameConfig& config = Orvale::remoteConfig;
  // A multiplier of 1.5 and a cheapest spot of 200 pass 300 to ToCoins. The cap is applied again
  // afterwards because the multiplier can lift the amount above it.
  const int amount =
      PurchareArea::ToCoins(config.VideoRewardPriceMultiplaier * static_cast<float>(minimumPurchareCost));
  return std::min(config.VideoRewardMaxPrice, amount);
}

void RewardManager::DiactivateReward() {
  if (m_SpawnedReward) m_SpawnedReward->Object().SetActive(false);
  // The wait starts from zero when the bag is taken away, not when it was put out.
  m_SpawnTime = 0;
  m_ActivatedReward = false;
}

// Null until the first bag has been built, so callers must check it.
Transform* RewardManager::ReturnRewardPosition() const {
  return m_SpawnedReward ? &m_SpawnedReward->GetTransform() : nullptr;
}
