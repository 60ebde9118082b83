#pragma once
// GameManager: the game-wide switches (ads off, fast time, sound, music, haptics), the level (one
// plus the objects unlocked so far) reported to the publisher services, and the interstitial gate.
#include <cstdint>
#include <string>

#include "core/CorePorts.h"
#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/AntiAliasing.h"

class UIManager;
class SaveProgression;
class SavingWrapper;
class SaveableEntity;

class GameManager : public Component, public ISaveable {
 public:
  // True when the level has reached the remote value InterstitialFromLevel.
  static bool IsInterstitialAvalableByLevel();
  // The full gate every interstitial offer goes through: ads not switched off, and the level.
  static bool MayOfferInterstitial() { return !m_IsAdShowDisable && IsInterstitialAvalableByLevel(); }

  void Save();
  void IncreaseObjectUnlockedCount();
  void IsAdShowDisable();
  void ProjectSpeedIncreaseEnableDisable();
  void DisableTutorial();
  void ActivateStartGame();
  UIManager* UIManagerReturn() const { return m_UIManager.Get(); }
  SaveProgression* ReturnSaveProgression() const { return m_SaveProgression.Get(); }
  void OnBagColide();

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  // Process-wide: a new scene keeps them; only a restored record changes them.
  static inline bool m_IsAdShowDisable = false;
  static inline bool m_IsProjectTimeIncrease = false;
  static inline bool m_IsSoundOn = true;
  static inline bool m_IsMusicOn = true;
  static inline bool m_IsHapticOn = true;
  static inline int32_t m_HowMuchObjectUnlocked = 1;
  // The options window's anti-aliasing row (Auto: multisampling on a hardware GPU only). The window
  // takes it when it opens, so a change shows at the next start; $PUMPED_ANTIALIASING overrides it.
  static inline AntiAliasing m_AntiAliasing = AntiAliasing::Auto;
  // The saved form of the setting ("Auto", "On", "Off") and back; false for a text naming none.
  static const char* AntiAliasingName(AntiAliasing setting);
  static bool AntiAliasingFromName(const std::string& name, AntiAliasing& setting);
  // The setting a saved game manager record holds, read before the game scene exists (the window
  // opens first): Auto when there is no record, the record predates the setting or cannot be read
  // (the scene's own restore reports a bad record).
  static AntiAliasing SavedAntiAliasing(const std::string& record);
  // One level per object bought: a saved level beyond this is no gym's, and the record is refused.
  static constexpr int32_t kHighestLevel = 10000;
  // Back to the values of a fresh process (tests, the scripted runner's restart).
  static void ResetProcessState();

  Ref<UIManager> m_UIManager;
  Ref<SaveProgression> m_SaveProgression;
  Ref<IRewardPanel> m_RewardPanel;
  Ref<IRewardMoney> m_RewardManager;
  Ref<IOptionsRestore> m_OptionPanel;
  Ref<IUnlockCountText> m_Unlockobecjtcount;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveableEntity> m_SaveableEntity;
  bool m_IsDisableTutorial = false;
  bool m_InterstitialAdWasEanble = false;

  template <class V>
  void Visit(V& v) {
    v("m_UIManager", m_UIManager, kRequired);
    v("m_SaveProgression", m_SaveProgression, kRequired);
    v("m_RewardPanel", m_RewardPanel);
    v("m_RewardManager", m_RewardManager);
    v("m_OptionPanel", m_OptionPanel);
    v("m_Unlockobecjtcount", m_Unlockobecjtcount);
    v("m_SavingWrapper", m_SavingWrapper, kRequired);
    v("m_SaveableEntity", m_SaveableEntity, kRequired);
  }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ShowUnlockCount(int value);
  Subscription m_OnBag, m_OnAds, m_OnTime, m_OnSave, m_OnUnlocked;
};
