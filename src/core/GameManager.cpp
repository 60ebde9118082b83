/*
 * Holds the player's unlock count and option switches, changes them on game-wide signals and
 * passes them to the save system. While enabled it listens to five GameEvents; the ad, time and
 * unlock handlers change a field and then call Save, while the options signal only saves, so its
 * sender must set the fields first. CaptureState and RestoreState turn the same fields into keyed
 * values and back, so each key must be spelled alike in both. RestoreState also brings the unlock
 * counter and the options window in line with what was read.
 */
#include "core/GameManager.h"

#include "core/GameEvents.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "core/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"
#include "publisher/Orvale.h"

// The threshold itself counts: with InterstitialFromLevel at 3, a count of 2 gives false and 3
// gives true.
bool GameManager::IsInterstitialAvalableByLevel() {
  return m_HowMuchObjectUnlocked >= Orvale::remoteConfig.InterstitialFromLevel;
}

void GameManager::ResetProcessState() {
  m_IsAdShowDisable = m_IsProjectTimeIncrease = false;
  m_IsSoundOn = m_IsMusicOn = m_IsHapticOn = true;
  m_HowMuchObjectUnlocked = 1;
  m_AntiAliasing = AntiAliasing::Auto;
}

// These names are also the stored form. If one is renamed, a record holding the old name reads as
// Auto in SavedAntiAliasing and makes RestoreState throw.
const char* GameManager::AntiAliasingName(AntiAliasing setting) {
  switch (setting) {
    case AntiAliasing::On: return "On";
    case AntiAliasing::Off: return "Off";
    case AntiAliasing::Auto: break;
  }
  return "Auto";
}

// The match is exact, so "on" fails. On failure setting keeps its value, which is why both callers
// preset it to Auto.
bool GameManager::AntiAliasingFromName(const std::string& name, AntiAliasing& setting) {
  for (AntiAliasing a : {AntiAliasing::Auto, AntiAliasing::On, AntiAliasing::Off})
    if (name == AntiAliasingName(a)) {
      setting = a;
      return true;
    }
  return false;
}

// Reads this one setting from a record's text without restoring the rest. Unlike RestoreState it
// doesn't reject an unknown name: that, a failed parse or a missing part all give Auto.
AntiAliasing GameManager::SavedAntiAliasing(const std::string& record) {
  // The same bounds as the save system's own read of a record.
  const auto read = JsonReader::Parse(record, JsonLimits{.maxBytes = 4u << 20, .maxDepth = 8, .maxValues = 1u << 18});
  AntiAliasing setting = AntiAliasing::Auto;
  if (!read || !read.value->is_object()) return setting;
  const auto part = read.value->find("GameManager");
  if (part == read.value->end() || !part->is_object()) return setting;
  const auto value = part->find("AntiAliasing");
  if (value != part->end() && value->is_string() && AntiAliasingFromName(value->get<std::string>(), setting)) return setting;
  return AntiAliasing::Auto;
}

void GameManager::OnCreated() { Application::targetFrameRate = 60; }

// The handlers capture this, so their subscriptions are kept in members for OnDisabled to drop.
void GameManager::OnEnabled() {
  Application::multiTouchEnabled = false;
  m_OnBag = GameEvents::BagColide.Subscribe([this] { OnBagColide(); });
  m_OnAds = GameEvents::AdDisableEnable.Subscribe([this] { IsAdShowDisable(); });
  m_OnTime = GameEvents::ProjectTimeIncreaseDisableEnable.Subscribe([this] { ProjectSpeedIncreaseEnableDisable(); });
  m_OnSave = GameEvents::OptionsSave.Subscribe([this] { Save(); });
  m_OnUnlocked = GameEvents::IncreaseHowMuchObjectCountUnlocked.Subscribe([this] { IncreaseObjectUnlockedCount(); });
}

void GameManager::OnDisabled() {
  m_OnBag.Reset();
  m_OnAds.Reset();
  m_OnTime.Reset();
  m_OnSave.Reset();
  m_OnUnlocked.Reset();
}

void GameManager::Save() {
  if (m_SavingWrapper && m_SaveableEntity) m_SavingWrapper->SaveOne(*m_SaveableEntity);
}

void GameManager::ShowUnlockCount(int value) {
  if (IUnlockCountText* text = m_Unlockobecjtcount.Get()) text->SetText(value);
}

// The order matters: at a count of 4, level 4 is completed and shown, the count becomes 5, level 5
// starts and 5 is saved. The rating prompt compares with the new count, by equality, so later
// levels don't repeat it.
void GameManager::IncreaseObjectUnlockedCount() {
  Orvale::LevelComplete(m_HowMuchObjectUnlocked, "");
  ShowUnlockCount(m_HowMuchObjectUnlocked);
  ++m_HowMuchObjectUnlocked;
  Orvale::LevelStart(m_HowMuchObjectUnlocked, "");
  Save();
  if (Orvale::remoteConfig.RatePopUpAtLevel == m_HowMuchObjectUnlocked) Orvale::showRatePopup();
}

void GameManager::IsAdShowDisable() {
  m_IsAdShowDisable = !m_IsAdShowDisable;
  Save();
}

void GameManager::ProjectSpeedIncreaseEnableDisable() {
  m_IsProjectTimeIncrease = !m_IsProjectTimeIncrease;
  Save();
}

void GameManager::DisableTutorial() {
  if (m_IsDisableTutorial) return;
  m_UIManager->DisableTutorialMeniu();
  m_IsDisableTutorial = true;
}

void GameManager::ActivateStartGame() {
  if (auto* hints = m_UIManager->ReturnTutorials()) hints->EnablePillowControlTutorial();
}

void GameManager::OnBagColide() {
  IRewardPanel* panel = m_RewardPanel.Get();
  IRewardMoney* money = m_RewardManager.Get();
  if (!panel || !money) {
    Log::Warning("The money bag was touched but the reward panel is not wired to the game manager.");
    return;
  }
  // The amount is set before the panel is activated, so it opens with the right reward.
  panel->SetMoneyReward(money->GetRewardMoneyCount());
  panel->ActivatePanel();
}

StateMap GameManager::CaptureState() {
  StateMap s;
  s.SetBool("ShowAds", m_IsAdShowDisable);
  s.SetBool("ProjectTimeIncrease", m_IsProjectTimeIncrease);
  s.SetBool("interstitialAdEnable", m_InterstitialAdWasEanble);
  s.SetInt("HowMuchObjectUnlocked", m_HowMuchObjectUnlocked);
  s.SetBool("IsSoundOn", m_IsSoundOn);
  s.SetBool("IsMusicOn", m_IsMusicOn);
  s.SetBool("IsHapticOn", m_IsHapticOn);
  s.Set("AntiAliasing", AntiAliasingName(m_AntiAliasing));
  return s;
}

void GameManager::RestoreState(const StateMap& s) {
  // Each value is applied as soon as it is read: a bad key further on leaves the earlier ones set.
  m_IsAdShowDisable = s.GetBool("ShowAds");
  m_IsProjectTimeIncrease = s.GetBool("ProjectTimeIncrease");
  m_InterstitialAdWasEanble = s.GetBool("interstitialAdEnable");
  m_HowMuchObjectUnlocked = s.GetInt("HowMuchObjectUnlocked", 1, kHighestLevel);
  // The counter shows one less than the count, as IncreaseObjectUnlockedCount does: a saved 5
  // shows 4.
  ShowUnlockCount(m_HowMuchObjectUnlocked - 1);
  m_IsSoundOn = s.GetBool("IsSoundOn");
  m_IsMusicOn = s.GetBool("IsMusicOn");
  m_IsHapticOn = s.GetBool("IsHapticOn");
  // A record saved before the anti-aliasing row existed has no such key: it reads as Auto.
  m_AntiAliasing = AntiAliasing::Auto;
  if (s.Has("AntiAliasing") && !AntiAliasingFromName(s.Get("AntiAliasing"), m_AntiAliasing))
    throw SaveDataError("The key \"AntiAliasing\" holds \"" + s.Get("AntiAliasing") + "\"; it takes Auto, On or Off.");
  // The window is told last, so a throw above leaves its switches untouched.
  if (IOptionsRestore* options = m_OptionPanel.Get()) {
    options->RestoreSoundBool(m_IsSoundOn);
    options->RestoreMusicBool(m_IsMusicOn);
    options->RestoreHapticBool(m_IsHapticOn);
    options->RestoreAntiAliasing(m_AntiAliasing);
  }
}
