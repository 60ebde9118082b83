#pragma once
// Orvale: the one door from the game into the publisher services: analytics events, advertisements,
// tuning values, server time and the store-rating prompt. All of its state is class-wide; the
// component of the persistent "[Orvale]" object (`instance`) counts frames, reports exceptions,
// hears focus changes and runs the layer's routines. Every operation returns at once; nothing in
// the game waits on it. Until start-up has finished, the events operations raise are dropped (the
// rest of each operation, saving the level for instance, still happens).
//
// Start-up (Init, run by OrvaleConfig::init before the first scene): settings file, identity,
// advertising identifier, configuration, platform bridge, advertisements, consent, attribution and
// the SDK starts, then `initialized` and "app_start", then the once-a-second ping tick.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "publisher/OrvaleSavedSettings.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/RemoteGameConfig.h"

class Orvale : public Component {
 public:
  // Start-up; runs once per process, later calls return at once.
  static void Init();

  static void LevelStart(int32_t level, const std::string& context);
  static void LevelComplete(int32_t level, const std::string& context);
  static void LevelFail(int32_t level, const std::string& context);
  static void StageStart(int32_t level, int32_t stage, const std::string& context);
  static void StageComplete(int32_t level, int32_t stage, const std::string& context);
  static void StageFail(int32_t level, int32_t stage, const std::string& context);
  static void SoftIncome(int32_t amount, int32_t total, const std::string& place);
  static void SoftOutcome(int32_t amount, int32_t total, const std::string& place);
  static void HardIncome(int32_t amount, int32_t total, const std::string& place);
  static void HardOutcome(int32_t amount, int32_t total, const std::string& place);

  static void SendEvent(const std::string& eventName, const std::string& context);
  static void SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context);
  static void SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps);
  static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                          bool batchMode);
  static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                          const std::string& networkPlacementID, double revenue, const std::string& context,
                          bool batchMode);

  static bool ShowInterstitial(const std::string& placement);
  static bool ShowInterstitial(const std::string& placement, std::function<void()> onClosed);
  static bool RewardedAvailable(const std::string& placement);
  static void RewardedButtonActive(const std::string& placement);
  // Shows a rewarded video when one is ready and later calls onResult once (true: reward earned).
  // With nothing ready it does nothing and onResult is never called; ask RewardedAvailable first.
  static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
  static void ShowBanner();
  static void HideBanner();
  static void NoAds();
  // The backend's time from the latest answered query, or -1 when the latest query failed or none
  // has been answered yet. Never waits: each call starts a fresh query unless one is running.
  static int32_t GetServerTime();
  static void showRatePopup();
  // Localised texts (see OrvaleLocalization): the text of a key in the display language, with
  // {1}..{5} replaced by the values given.
  static std::string GetLocalizedText(const std::string& key, const OrvaleLocalization::Value& val1 = {},
                                      const OrvaleLocalization::Value& val2 = {},
                                      const OrvaleLocalization::Value& val3 = {},
                                      const OrvaleLocalization::Value& val4 = {},
                                      const OrvaleLocalization::Value& val5 = {}) {
    return OrvaleLocalization::GetLocalizedText(key, val1, val2, val3, val4, val5);
  }
  static void OverrideLanguage(OrvaleLanguages language) { OrvaleLocalization::OverrideLanguage(language); }

  static void SendConversionData(const std::map<std::string, std::string>& data, const std::string& text);
  static void SendAttribution(const std::string& source, const std::string& campaign, const std::string& creative,
                              const std::string& trackerToken, const std::string& externalDeviceId,
                              const std::string& adGroup);
  static bool CheckSource();
  static void OfflineTimeTracker(float startTime, float endTime, float waitForSecounds);
  // Hands the record to the publisher's file writer (the disk's flush happens beside the frame
  // loop); a failure is said once, then counted, until a save works again.
  static void SaveSettings();
  static void LoadSettings();
  // Waits until the publisher's files handed to the writer are on disk, and says how it went
  // (the end of a session, the tests).
  static void FlushFiles();
  static void TrackingPopupCallback(const std::string& status);

  // The bearer token for the maker's backend (`appToken`); never written to a log or an event.
  static const std::string& AppToken() { return appToken; }

  // Class-wide state, in the order the layer declares it.
  static inline const std::string orvaleVersion = "02-08-2022 (2)";
  static inline Orvale* instance = nullptr;
  static inline OrvaleSavedSettings orvaleSavedSettings{};
  static inline bool initialized = false;
  static inline bool initStarted = false;
  static inline std::string trackingPopupStatus;
  static inline RemoteGameConfig remoteConfig{};
  static inline int framesCountFPS = 0;
  static inline int64_t timePause = 0;
  static inline std::string appVersion;
  static inline std::string device;
  static inline std::string deviceId;
  static inline std::string deviceIDFA;
  static inline std::string deviceOS;
  static inline std::string orvaleSavePath;
  static inline bool _level_started = false;
  static inline bool _stage_started = false;
  static inline std::string source;
  static inline std::string campaign;
  static inline std::string creative;
  static inline std::string tracker;
  static inline std::string externalDeviceId;
  static inline std::string sourceAppId;
  static inline float offlineTime = 0;
  static inline float offStartTime = 0;
  static inline float offlineWaitForSeconds = 10.0f;
  static inline bool noads = false;
  static inline std::string appToken;

  // Longest wait for the platform's advertising identifier: start-up goes on without it after this.
  static constexpr double kAdvertisingLookupLimit = 3.0;
  // Start-up steps, for the loading screen's log, the dumps and the tests.
  enum class State { NotStarted, WaitingForAdvertisingId, WaitingForConfiguration, WaitingForConsent, Initialised };
  static inline State state = State::NotStarted;
  static const char* StateName(State s);

  // Wall-clock seconds since 1970 (UTC); tests put their own clock here.
  static inline std::function<int64_t()> wallClock;
  static int64_t WallClockNow();

  // Every analytics event the game asks for, sent or not: name, level, stage, context.
  static inline Event<const std::string&, int32_t, int32_t, const std::string&> OnEventRequested;
  // What the facade was asked while the layer was not running, for tools and tests.
  static inline int droppedEvents = 0;
  static inline int ratePopupRequests = 0;
  static inline int interstitialRequests = 0;
  static inline std::string lastDroppedEvent;

  // The publisher's files (settings, events, saved configuration) belong to the copy of the game
  // that holds the data folder's lock; a second copy on the same folder keeps them in memory.
  static inline bool filesKept = true;
  // Settings saves that did not reach the disk: failed writes, and every save of a copy that does
  // not hold the data folder.
  static inline int unkeptSettingsSaves = 0;
  static inline bool settingsSaveFailing = false;

  // Back to the state of a fresh process, for the whole publisher layer (tests, the scripted
  // runner's restart, every new game session).
  static void ResetForNewProcess();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnFocus(bool hasFocus) override;
  void OnPause(bool paused) override;
  void OnDestroyed() override;

 private:
  static Routine StartUpRoutine();
  static Routine AdvertisingIdRoutine();
  static Routine PingRoutine();
  static Routine AttributionRoutine(std::string source, std::string campaign, std::string creative,
                                    std::string trackerToken, std::string externalDeviceId, std::string adGroup);
  static Routine ConversionDataRoutine(std::map<std::string, std::string> data, std::string text);
  static void CurrencyEvent(const char* eventName, int32_t amount, int32_t total, const std::string& place);
  static void MoveAsideUnreadableSettings(const std::string& why);
  // Says how the writes handed to the file writer went.
  static void ReportFileWrites();

  Subscription m_ExceptionReports;
  Subscription m_TrackingMessages;
};
