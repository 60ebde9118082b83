#pragma once
// OrvaleAds: the advertisement layer. It drives the ad mediation SDK (platform/ads) for three
// formats: interstitials that game code offers at natural breaks, rewarded videos the player
// chooses to watch for a money bag, and a banner at the bottom of the screen. It keeps one ad of each
// full-screen kind loaded (retrying after a failed load), decides when an interstitial may show
// (three gates of game time), reports every step as an analytics event, forwards revenue to
// attribution and sends each load's waterfall. Consent is settled before anything loads.
//
// All of its state is class-wide; the component on the persistent "[Ads]" object runs its routines
// and hands the SDK the frame, so the SDK's notices arrive on the main thread. Game code reaches it
// only through the facade (Orvale::ShowInterstitial, RewardedAvailable, ShowRewarded, ShowBanner,
// HideBanner).
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// One advertisement event as it was sent, for the dumps, the sim and the tests.
struct OrvaleAdSentEvent {
  std::string eventName, placement, networkName, networkPlacementID;
  double revenue = 0;
  std::string context;
  bool batchMode = false;
};

// What the advertisement layer did, for the sim's summary.
struct OrvaleAdsTally {
  int interstitialsShown = 0, rewardedStarted = 0, rewardedPaid = 0, rewardedClosed = 0;
  double shortestInterstitialGap = -1;  // game seconds between two interstitial displays
  double lastInterstitialShownAt = -1;
  double revenueForwarded = 0;
};

class OrvaleAds : public Component {
 public:
  static void Init();
  static bool ShowInterstitial(const std::string& placement, std::function<void()> onClose);
  static bool InterstitialAvailable();
  static void FetchInterstitial();
  static bool RewardedAvailable(const std::string& placement);
  static bool RewardedAvailable();
  static void FetchRewarded();
  static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
  static void ShowBanner();
  static void HideBanner();
  static float ScreenScale();
  static float BottomSafePadding() { return 0; }
  // Revenue of a shown advertisement, forwarded to the attribution service.
  static void SendAdInfoAdjust(const AdInfo& info);
  static void SendNetworkSdkInfo();
  static void SendWaterfallInfo(const std::string& eventName, const AdInfo& info);
  static void SendWaterfallErrorInfo(const std::string& eventName, const AdErrorInfo& error);
  // The consent popup's answer (when the configuration turns consent handling on).
  static void GdprAnswered(bool consent);

  // The source the attribution service files the revenue of mediated advertisements under.
  static constexpr const char* kAdRevenueSource = "applovin_max_sdk";

  // The texts of the load events' contexts.
  static std::string LoadedContext(const AdInfo& info);
  static std::string ErrorContext(const AdErrorInfo& error);

  // Class-wide state (times are seconds of game time).
  static inline OrvaleAds* adsInstance = nullptr;
  static inline bool gdprDone = false;
  static inline bool sdkInitialized = false;
  static inline bool interstitialFetching = false;
  static inline bool interstitialFetched = false;
  static inline float fetchDelay = 30;
  static inline float gameStartTime = 0;
  static inline float timeSinceLastInterstitial = 0;
  static inline float timeSinceLastRewarded = 0;
  static inline float timeSinceInterstitialFetch = 0;
  static inline float timeSinceRewardedFetch = 0;
  static inline float timeBetweenFetch = 35;
  static inline float timeAfterStart = 30;
  static inline float timeBetweenInterstitials = 35;
  static inline float timeAfterRewarded = 45;
  static inline std::function<void()> CloseInterstitialCallback;
  static inline std::function<void(bool)> ShowRewardedCallback;
  static inline bool rewarded = false;
  static inline bool rewardedFetching = false;
  static inline bool rewardedFetched = false;
  static inline bool rewardedShowing = false;
  static inline std::string interstitial_placement;
  static inline std::string rewarded_placement;
  static inline std::string _bannerAdUnits, _interstitialAdUnits, _rewardedVideoAdUnits;
  static inline bool shouldShowBanner = false;
  static inline bool bannerInitialized = false;
  static inline bool bannerShowing = false;
  static inline bool skipGDPR = false;
  // The consent popup has answered, and what (consent handling on only).
  static inline bool gdprAnswered = false;
  static inline bool gdprConsent = false;
  // The SDK was told that the player consented.
  static inline bool sdkConsentGiven = false;
  static inline bool bannerHandlersSubscribed = false;
  // How many times the banner was asked away. A banner routine still in its wait when the game
  // asks the banner away (the ads switch turned off, restored off at a start) must not put it up
  // after all.
  static inline int bannerHides = 0;

  static inline std::vector<OrvaleAdSentEvent> sentEvents;
  static inline OrvaleAdsTally tally{};

  static void Reset();

 protected:
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  static Routine StartUpRoutine();
  static Routine BannerRoutine();
  static Routine RetryAfter(float seconds, void (*fetch)());
  static void InitInterstitial();
  static void InitRewarded();
  static void OnSdkInitialized(ConsentDialogState state);
  // The one way out for the layer's events (saved level and stage come with them).
  static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                          const std::string& networkPlacementID, double revenue, const std::string& context,
                          bool batchMode);
  static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                          bool batchMode) {
    SendAdEvent(eventName, placement, "", "", 0, context, batchMode);
  }
  static float Now();
};
