#pragma once
// Orvale: the one door from the game into the publisher services (analytics, advertisements, tuning
// values, the store-rating prompt). Every operation returns at once; nothing in the game waits on it.
//
// This build carries the facade before the publisher layer has its own start-up: `initialized`
// stays false, so analytics events are dropped (not queued). The advertisement layer (OrvaleAds) is
// started by the game session and runs on its own; the level bookkeeping and the tuning defaults are
// here because the game reads them from the first frame.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "publisher/RemoteGameConfig.h"

// The record the publisher layer keeps between runs (written to its settings file once the layer's
// start-up exists; held in memory here).
struct OrvaleSavedSettings {
  std::string deviceId, source, campaign, creative, tracker, externalDeviceId, sourceAppId;
  float offlineTime = 0;
  int32_t level = 0;
  int32_t stage = 0;
  bool trackingPopupShown = false;
  bool registeredSKAD = false;
  bool noads = false;
};

class Orvale {
 public:
  static void LevelStart(int32_t level, const std::string& context);
  static void LevelComplete(int32_t level, const std::string& context);
  static void LevelFail(int32_t level, const std::string& context);
  static void SendEvent(const std::string& eventName, const std::string& context);

  static bool ShowInterstitial(const std::string& placement);
  static bool ShowInterstitial(const std::string& placement, std::function<void()> onClosed);
  static bool RewardedAvailable(const std::string& placement);
  // Shows a rewarded video when one is ready and later calls onResult once (true: reward earned).
  // With nothing ready it does nothing and onResult is never called; ask RewardedAvailable first.
  static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
  static void ShowBanner();
  static void HideBanner();
  // The player bought the removal of ads: the banner goes and stays away (interstitials are not
  // affected).
  static void NoAds();
  static void showRatePopup();

  // The bearer token for the maker's backend: from the PUMPED_PUBLISHER_TOKEN setting, never from
  // source text, and never written to a log or an event. Empty when not configured.
  static const std::string& AppToken();

  // Class-wide state.
  static inline const std::string orvaleVersion = "02-08-2022 (2)";
  static inline bool initialized = false;
  static inline bool initStarted = false;
  static inline RemoteGameConfig remoteConfig{};
  static inline OrvaleSavedSettings orvaleSavedSettings{};
  static inline bool _level_started = false;
  static inline bool _stage_started = false;
  static inline bool noads = false;

  // Every analytics event the game asks for, sent or not: name, level, stage, context.
  static inline Event<const std::string&, int32_t, int32_t, const std::string&> OnEventRequested;
  // What the facade was asked while the layer is not running, for tools and tests.
  static inline int droppedEvents = 0;
  static inline int ratePopupRequests = 0;
  static inline int interstitialRequests = 0;
  static inline std::string lastDroppedEvent;

  // Back to the state of a fresh process (tests, and the scripted runner's restart).
  static void ResetForNewProcess();

 private:
  static void Send(const std::string& eventName, int32_t level, int32_t stage, const std::string& context);
};
