// One reset puts back every piece of class-wide state the game keeps, as a fresh process has it:
// a restart within the process, and every test, start from there. Each piece is set (or subscribed
// to) as a game would leave it, then the reset must leave none of it behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/MusicSwitcher.h"
#include "audio/Sounds.h"
#include "audio/The.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/PeristentObjectSpawner.h"
#include "core/ProcessState.h"
#include "core/SaveableEntity.h"
#include "core/SceneLoader.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/TrainingArea.h"
#include "economy/MovementRequests.h"
#include "economy/ObjectPooler.h"
#include "economy/PurchareArea.h"
#include "economy/Reward.h"
#include "economy/RewardPanel.h"
#include "player/DebugPanel.h"
#include "player/Door.h"
#include "player/OptionPanel.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleAds.h"
#include "staff/FixingArea.h"

namespace {

// An event with a handler left on it, as a component of the last game that never let go would
// leave it; Count() tells whether the reset took it off.
struct Leftover {
  const char* what;
  std::function<Subscription()> subscribe;
  std::function<size_t()> count;
};
template <class... Args>
Leftover On(const char* what, Event<Args...>& e) {
  return {what, [&e] { return e.Subscribe([](Args...) {}); }, [&e] { return e.Count(); }};
}

TEST(ProcessResetTest, NoSubscriberOfAClassWideEventOutlivesTheReset) {
  const std::vector<Leftover> events = {
      On("GameEvents::BagColide", GameEvents::BagColide),
      On("GameEvents::OptionsSave", GameEvents::OptionsSave),
      On("GameEvents::AdDisableEnable", GameEvents::AdDisableEnable),
      On("GameEvents::ProjectTimeIncreaseDisableEnable", GameEvents::ProjectTimeIncreaseDisableEnable),
      On("GameEvents::IncreaseHowMuchObjectCountUnlocked", GameEvents::IncreaseHowMuchObjectCountUnlocked),
      On("Reward::OnBagColide", Reward::OnBagColide),
      On("OptionPanel::OnSave", OptionPanel::OnSave),
      On("DebugPanel::m_OnAdDisableEnable", DebugPanel::m_OnAdDisableEnable),
      On("RewardPanel::OnRewardPaid", RewardPanel::OnRewardPaid),
      On("MovementRequests::m_Enable", MovementRequests::m_Enable),
      On("MovementRequests::m_Disable", MovementRequests::m_Disable),
      On("PurchareArea::m_UnlockSecondPurchareAreas", PurchareArea::m_UnlockSecondPurchareAreas),
      On("TrainingArea::m_OnActiveTrainingArea", TrainingArea::m_OnActiveTrainingArea),
      On("TrainingArea::m_OnDisableTrainingArea", TrainingArea::m_OnDisableTrainingArea),
      On("InteractiveEnvironment::OnInteractiveEnvironmentActive", InteractiveEnvironment::OnInteractiveEnvironmentActive),
      On("InteractiveEnvironment::OnUsableEnvironment", InteractiveEnvironment::OnUsableEnvironment),
      On("InteractiveEnvironment::OnNotUsableEnvironment", InteractiveEnvironment::OnNotUsableEnvironment),
      On("FixingArea::m_OnActivateObject", FixingArea::m_OnActivateObject),
      On("FixingArea::m_OnDisableObject", FixingArea::m_OnDisableObject),
      On("Door::m_OnComingIntoGym", Door::m_OnComingIntoGym),
      On("Door::m_OnLeavingGym", Door::m_OnLeavingGym),
      On("Orvale::OnEventRequested", Orvale::OnEventRequested),
  };
  std::vector<Subscription> left;
  for (const Leftover& e : events) left.push_back(e.subscribe());
  for (const Leftover& e : events) ASSERT_GT(e.count(), 0u) << e.what;
  ProcessState::Reset();
  for (const Leftover& e : events) EXPECT_EQ(e.count(), 0u) << e.what << " kept a subscriber across the reset";
}

TEST(ProcessResetTest, SingletonsSwitchesAndCountersGoBackToAFreshProcess) {
  // Stand-ins for the singletons: only their addresses are kept, and the reset forgets them.
  ObjectPooler pooler;
  SceneLoader loader;
  AudioManager audio;
  ObjectPooler::Instance = &pooler;
  SceneLoader::Instance = &loader;
  AudioManager::Instance = &audio;
  The::Sounds = std::make_shared<Sounds>();
  GameManager::m_IsSoundOn = GameManager::m_IsMusicOn = GameManager::m_IsHapticOn = false;
  GameManager::m_IsAdShowDisable = GameManager::m_IsProjectTimeIncrease = true;
  GameManager::m_HowMuchObjectUnlocked = 9;
  PeristentObjectSpawner::hasSpawned = true;
  SaveableEntity::globalLookup["left-over"] = nullptr;
  Orvale::interstitialRequests = 5;
  Orvale::noads = true;
  OrvaleAds::tally.interstitialsShown = 3;

  ProcessState::Reset();

  EXPECT_EQ(ObjectPooler::Instance, nullptr);
  EXPECT_EQ(SceneLoader::Instance, nullptr);
  EXPECT_EQ(AudioManager::Instance, nullptr);
  EXPECT_EQ(The::Sounds, nullptr);
  EXPECT_EQ(The::Switcher, nullptr);
  EXPECT_TRUE(GameManager::m_IsSoundOn && GameManager::m_IsMusicOn && GameManager::m_IsHapticOn);
  EXPECT_FALSE(GameManager::m_IsAdShowDisable || GameManager::m_IsProjectTimeIncrease);
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 1);
  EXPECT_FALSE(PeristentObjectSpawner::hasSpawned);
  EXPECT_TRUE(SaveableEntity::globalLookup.empty());
  EXPECT_EQ(Orvale::interstitialRequests, 0);
  EXPECT_FALSE(Orvale::noads);
  EXPECT_EQ(OrvaleAds::tally.interstitialsShown, 0);
}

}  // namespace
