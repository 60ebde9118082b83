/*
 * Puts a game manager, a wallet and a UI manager on live scene objects and checks what a player's
 * action leaves in the process-wide switches, in the user interface and in the stored record. The
 * fixture wires in small fakes that only note the calls they get; the tests then act through the
 * game's events or by direct calls and read the fakes, the store and the publisher's counters. The
 * switches and the level are static, so the tests depend on the base fixture resetting the process
 * state around each of them. The reading of the anti-aliasing choice from record text is tested
 * without a scene.
 */
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/GameFixture.h"
#include "platform/core/Application.h"

namespace {

class CountText : public Component, public IUnlockCountText {
 public:
  // Starts as a marker that SetText cannot produce, so a test can tell no call at all from a call
  // with some index.
  std::string shown = "<untouched>";
  void SetText(int index) override { shown = "Unlocked Object =" + std::to_string(index); }
};

class Hints : public Component, public ITutorialHints {
 public:
  // Counters rather than flags, so a repeated call shows up as 2 instead of looking like a single
  // one.
  int enabled = 0, disabled = 0;
  void EnablePillowControlTutorial() override { ++enabled; }
  void DisablePillowControlTutorial() override { ++disabled; }
};

class Options : public Component, public IOptionsRestore {
 public:
  // One list for all four callbacks, so a test can compare their order as well as their values.
  std::vector<std::string> calls;
  void RestoreSoundBool(bool on) override { calls.push_back(std::string("sound ") + (on ? "on" : "off")); }
  void RestoreMusicBool(bool on) override { calls.push_back(std::string("music ") + (on ? "on" : "off")); }
  void RestoreHapticBool(bool on) override { calls.push_back(std::string("haptic ") + (on ? "on" : "off")); }
  void RestoreAntiAliasing(AntiAliasing a) override {
    calls.push_back(std::string("anti-aliasing ") + GameManager::AntiAliasingName(a));
  }
};

class GameManagerTest : public GameFixture {
 protected:
  GameManagerTest() {
    // The save system comes into play before the manager's entity exists, so its start-up load has
    // nothing to give the manager. Tests that need a restore call RestoreState themselves.
    wrapper = &MakeSaveSystem();
    SceneObject& ui = Make("UI");
    uiManager = &ui.AddComponent<UIManager>();
    moneyText = &ui.AddComponent<Text>();
    hints = &ui.AddComponent<Hints>();
    countText = &ui.AddComponent<CountText>();
    options = &ui.AddComponent<Options>();
    uiManager->m_MoneyText = moneyText;
    uiManager->m_Tutorials = hints;

    // The entity stays dormant until Place, so the pointers below are set before the manager comes
    // into play.
    SceneObject& o = Entity("GameManager");
    gm = &o.AddComponent<GameManager>();
    gm->m_UIManager = uiManager;
    gm->m_SavingWrapper = wrapper;
    gm->m_SaveableEntity = o.GetComponent<SaveableEntity>();
    gm->m_Unlockobecjtcount = countText;
    gm->m_OptionPanel = options;
    // The wallet sits on the manager's own object, so both share the record "GameManager", and a
    // change of money is found there too.
    wallet = &Wallet(o, wrapper, uiManager);
    gm->m_SaveProgression = wallet;
    engine.Place(o);
    // Subscribed after Place, so the list holds only what a test causes, not what start-up may
    // have reported.
    m_Events = Orvale::OnEventRequested.Subscribe(
        [this](const std::string& name, int32_t level, int32_t, const std::string&) {
          events.push_back(name + " " + std::to_string(level));
        });
  }

  SavingWrapper* wrapper;
  UIManager* uiManager;
  Text* moneyText;
  Hints* hints;
  CountText* countText;
  Options* options;
  GameManager* gm;
  SaveProgression* wallet;
  std::vector<std::string> events;
  // Declared after the events list and therefore destroyed before it; the callback writes into
  // that list through this.
  Subscription m_Events;
};

TEST_F(GameManagerTest, AFreshInstallStartsAtLevelOneWithEverythingOnAndAnEmptyWallet) {
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 1);
  EXPECT_FALSE(GameManager::m_IsAdShowDisable);
  EXPECT_FALSE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_TRUE(GameManager::m_IsSoundOn && GameManager::m_IsMusicOn && GameManager::m_IsHapticOn);
  EXPECT_EQ(wallet->ReturnMoney(), 0);
  EXPECT_EQ(moneyText->text, "") << "no refresh before the first change";
  EXPECT_EQ(countText->shown, "<untouched>");
  EXPECT_EQ(Application::targetFrameRate, 60);
  EXPECT_FALSE(Application::multiTouchEnabled);
}

TEST_F(GameManagerTest, UnlockingCountsTheLevelReportsItAndSaves) {
  // The level runs one ahead of the count on screen. One unlock takes it from 1 to 2, shows 1, and
  // reports level 1 as complete before level 2 as started.
  GameEvents::IncreaseHowMuchObjectCountUnlocked.Invoke();
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 2);
  EXPECT_EQ(countText->shown, "Unlocked Object =1");
  EXPECT_EQ(events, (std::vector<std::string>{"level_complete 1", "level_start 2"}));
  EXPECT_NE(store->GetString("GameManager").find(R"("HowMuchObjectUnlocked":"2")"), std::string::npos);
  // Subscribers hear of an event when it is requested, even if the publisher layer then drops it,
  // which is why the list above still holds both.
  EXPECT_EQ(Orvale::droppedEvents, 2) << "the publisher layer has not started: events are dropped";
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 2);
}

TEST_F(GameManagerTest, TheRatingPromptIsAskedForExactlyWhenTheLevelReachesItsValue) {
  std::vector<int> promptsAfterUnlock;
  // The request counter adds up over the whole run. Reading it after each unlock shows which step
  // asked and that levels 7 to 9 do not ask again.
  for (int i = 0; i < 8; ++i) {
    gm->IncreaseObjectUnlockedCount();
    promptsAfterUnlock.push_back(Orvale::ratePopupRequests);
  }
  // The fifth unlock makes the level 6.
  EXPECT_EQ(promptsAfterUnlock, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(GameManagerTest, InterstitialsWaitForTheLevelAndTheAdsSwitch) {
  // With the threshold at 3 the offer is refused at levels 1 and 2 and allowed at 3, so the
  // threshold level itself counts.
  Orvale::remoteConfig.InterstitialFromLevel = 3;
  EXPECT_FALSE(GameManager::MayOfferInterstitial());
  gm->IncreaseObjectUnlockedCount();
  EXPECT_FALSE(GameManager::MayOfferInterstitial());
  gm->IncreaseObjectUnlockedCount();
  EXPECT_TRUE(GameManager::MayOfferInterstitial());
  GameEvents::AdDisableEnable.Invoke();
  EXPECT_TRUE(GameManager::m_IsAdShowDisable);
  EXPECT_FALSE(GameManager::MayOfferInterstitial());
  // The key ShowAds stores the disable flag unchanged: "True" means that ads are off. Reading it
  // by its name would turn the setting round.
  EXPECT_NE(store->GetString("GameManager").find(R"("ShowAds":"True")"), std::string::npos);
}

TEST_F(GameManagerTest, RestoringShowsTheCountBelowTheLevelAndAppliesTheSwitches) {
  StateMap s;
  s.SetBool("ShowAds", true);
  s.SetBool("ProjectTimeIncrease", true);
  s.SetBool("interstitialAdEnable", false);
  s.Set("HowMuchObjectUnlocked", "4");
  s.SetBool("IsSoundOn", false);
  s.SetBool("IsMusicOn", true);
  s.SetBool("IsHapticOn", false);
  gm->RestoreState(s);
  EXPECT_EQ(countText->shown, "Unlocked Object =3");
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 4);
  // The state has no AntiAliasing key, yet the panel is still told a value, Auto, after the three
  // switches.
  EXPECT_EQ(options->calls, (std::vector<std::string>{"sound off", "music on", "haptic off", "anti-aliasing Auto"}));
}

TEST_F(GameManagerTest, ARestoreThatFailsPartWayKeepsWhatItHadParsed) {
  StateMap s;
  s.SetBool("ShowAds", true);
  s.SetBool("ProjectTimeIncrease", true);
  // Neither true nor false, so the restore throws here. Values are applied as they are read and
  // not rolled back: the two flags before this key stay set, and the level after it is never
  // reached.
  s.Set("interstitialAdEnable", "maybe");
  EXPECT_THROW(gm->RestoreState(s), SaveDataError);
  EXPECT_TRUE(GameManager::m_IsAdShowDisable);
  EXPECT_TRUE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 1);
}

// A record saved before the anti-aliasing row existed reads as Auto; one with a value no setting
// has is refused like any other unreadable key, after the switches before it were applied.
TEST_F(GameManagerTest, AntiAliasingIsRestoredOldRecordsReadAsAutoAndAnUnknownValueIsRefused) {
  // A null argument leaves the key out altogether, as in an old record, rather than storing an
  // empty text.
  auto record = [](const char* antiAliasing) {
    StateMap s;
    s.SetBool("ShowAds", false);
    s.SetBool("ProjectTimeIncrease", false);
    s.SetBool("interstitialAdEnable", false);
    s.Set("HowMuchObjectUnlocked", "2");
    s.SetBool("IsSoundOn", false);
    s.SetBool("IsMusicOn", true);
    s.SetBool("IsHapticOn", true);
    if (antiAliasing) s.Set("AntiAliasing", antiAliasing);
    return s;
  };
  gm->RestoreState(record("Off"));
  EXPECT_EQ(GameManager::m_AntiAliasing, AntiAliasing::Off);
  EXPECT_EQ(options->calls.back(), "anti-aliasing Off");
  gm->RestoreState(record(nullptr));
  EXPECT_EQ(GameManager::m_AntiAliasing, AntiAliasing::Auto);
  // Each of these records carries a sound switch that is off, so turning it on first makes the
  // later false proof that the refused restore had got that far.
  GameManager::m_IsSoundOn = true;
  EXPECT_THROW(gm->RestoreState(record("sometimes")), SaveDataError);
  EXPECT_FALSE(GameManager::m_IsSoundOn) << "what came before the bad key was applied";
  EXPECT_EQ(GameManager::m_AntiAliasing, AntiAliasing::Auto);
  GameManager::m_AntiAliasing = AntiAliasing::On;
  gm->Save();
  EXPECT_NE(store->GetString("GameManager").find(R"("AntiAliasing":"On")"), std::string::npos);
}

// The window opens before the game scene exists and reads the setting from the saved record itself;
// whatever it cannot read there leaves the choice to the renderer (Auto).
TEST(GameManagerSavedAntiAliasing, IsReadFromTheRecordTextAndAnythingUnreadableIsAuto) {
  // The names are matched with their case: "On" is read, "on" falls back to Auto. Of a repeated
  // key the last value counts. Damaged text has to come back as Auto too, because an exception
  // would end the test.
  const struct {
    const char* record;
    AntiAliasing expected;
  } cases[] = {
      {R"({"GameManager":{"IsSoundOn":"True","AntiAliasing":"On"}})", AntiAliasing::On},
      {R"({"GameManager":{"AntiAliasing":"Off"},"SaveProgression":{"MoneyCount":"5"}})", AntiAliasing::Off},
      {R"({"GameManager":{"IsSoundOn":"True"}})", AntiAliasing::Auto},  // saved before the setting
      {R"({"GameManager":{"AntiAliasing":"on"}})", AntiAliasing::Auto},  // not one of the names
      {R"({"GameManager":{"AntiAliasing":1}})", AntiAliasing::Auto},
      {R"({"GameManager":"AntiAliasing"})", AntiAliasing::Auto},
      {R"({"Wallet":{"AntiAliasing":"On"}})", AntiAliasing::Auto},  // another object's part
      {R"({"GameManager":{"AntiAliasing":"On","AntiAliasing":"Off"}})", AntiAliasing::Off},  // as the restore reads it
      {R"([[[[[[[[[[[[{"GameManager":{"AntiAliasing":"On"}}]]]]]]]]]]]])", AntiAliasing::Auto},
      {"not json", AntiAliasing::Auto},
      {"", AntiAliasing::Auto},
  };
  for (const auto& c : cases) EXPECT_EQ(GameManager::SavedAntiAliasing(c.record), c.expected) << c.record;
}

TEST_F(GameManagerTest, WalletChangesShowAndSaveEveryTimeEvenForZero) {
  // A change of nothing still refreshes the text and saves; the wallet does not skip an unchanged
  // amount.
  wallet->AddMoney(0);
  EXPECT_EQ(moneyText->text, "0");
  EXPECT_NE(store->GetString("GameManager").find(R"("SaveProgression":{"MoneyCount":"0"})"), std::string::npos);
  wallet->AddMoney(1500);
  EXPECT_EQ(moneyText->text, "1500") << "plain decimal, no grouping";
  // 1500 less 2000 leaves -500, so a caller that must not overspend has to compare with
  // ReturnMoney first.
  wallet->RemoveMoney(2000);
  EXPECT_EQ(wallet->ReturnMoney(), -500) << "the wallet itself does not stop at zero";
  wallet->ResetMoney();
  EXPECT_EQ(moneyText->text, "0");
}

TEST_F(GameManagerTest, WalletStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  wallet->AddMoney(INT32_MAX);
  // The wallet already holds 2147483647. A plain 32-bit signed addition would overflow, which C++
  // leaves undefined, so the wallet has to clamp.
  wallet->AddMoney(10);
  EXPECT_EQ(wallet->ReturnMoney(), INT32_MAX);
}

TEST_F(GameManagerTest, TheTutorialHintGoesAwayOnlyOnce) {
  gm->DisableTutorial();
  // The fake counts each call it receives, so a count of 1 means that the manager itself held back
  // the second one.
  gm->DisableTutorial();
  EXPECT_EQ(hints->disabled, 1);
  gm->ActivateStartGame();
  EXPECT_EQ(hints->enabled, 1);
}

TEST_F(GameManagerTest, EventsReachTheManagerOnlyWhileItIsEnabled) {
  gm->SetEnabled(false);
  // The switch is a static that can be written while the manager is disabled; only the saving
  // waits for a manager that listens.
  GameManager::m_IsSoundOn = false;  // the options panel switched the sound off
  GameEvents::IncreaseHowMuchObjectCountUnlocked.Invoke();
  GameEvents::ProjectTimeIncreaseDisableEnable.Invoke();
  GameEvents::OptionsSave.Invoke();
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, 1);
  EXPECT_FALSE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_EQ(store->GetString("GameManager"), "") << "nothing saved while it does not listen";
  gm->SetEnabled(true);
  GameEvents::OptionsSave.Invoke();
  EXPECT_NE(store->GetString("GameManager").find(R"("IsSoundOn":"False")"), std::string::npos)
      << "the options' save request saves the switches: " << store->GetString("GameManager");
  GameEvents::ProjectTimeIncreaseDisableEnable.Invoke();
  EXPECT_TRUE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_NE(store->GetString("GameManager").find(R"("ProjectTimeIncrease":"True")"), std::string::npos);
}

TEST_F(GameManagerTest, TheMoneyBagOpensTheRewardPanelWithTheManagersAmount) {
  struct Panel : Component, IRewardPanel, IRewardMoney {
    // Starts at -1, so an amount that was never set differs from a reward of 0.
    int money = -1, opened = 0;
    void SetMoneyReward(int m) override { money = m; }
    void ActivatePanel() override { ++opened; }
    int GetRewardMoneyCount() override { return 320; }
  };
  auto& panel = Make("Reward").AddComponent<Panel>();
  // Set after the manager came into play, so the manager has to look at these pointers when the
  // event arrives. The 320 then goes from GetRewardMoneyCount to SetMoneyReward.
  gm->m_RewardPanel = &panel;
  gm->m_RewardManager = &panel;
  GameEvents::BagColide.Invoke();
  EXPECT_EQ(panel.money, 320);
  EXPECT_EQ(panel.opened, 1);
}

}  // namespace
