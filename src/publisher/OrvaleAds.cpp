#include "publisher/OrvaleAds.h"

#include <algorithm>
#include <cstdio>

#include "platform/ads/AdSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "publisher/GdprManager.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
// The SDK's notices stay subscribed for the life of the process's layer.
std::vector<Subscription>& Handlers() {
  static std::vector<Subscription> handlers;
  return handlers;
}

AdSdk& Sdk() { return AdSdk::Get(); }

// Plain decimal notation, without trailing zeros: 2400, -100000, 1.5.
std::string Decimal(double v) {
  char text[64];
  // Four decimals are always printed, so stripping zeros stops at the point and cannot eat into
  // the whole part: 2400.0000 becomes "2400." and then "2400". A tiny negative such as -0.00001
  // prints as -0.0000 and shrinks to "-0", which is returned as "0".
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The facade's start-up, when this build runs one, is what the layer waits for; without one
// (tools and tests that start only this layer) there is nothing to wait for.
bool FacadeReady() { return Orvale::initialized || !Orvale::initStarted; }

// No advertisement is asked of the network, of any kind, before the player's consent is settled:
// while the consent popup waits for its answer, game code asking whether a video is ready gets
// "no" and starts nothing.
bool MayRequestAds() { return OrvaleAds::sdkInitialized && OrvaleAds::gdprDone; }
bool ConfigurationReady() { return OrvaleRemoteConfig::initialized || !Orvale::initStarted; }
}  // namespace

// The show gates and fetch limits are measured on this game clock, while OnFrame() drives the SDK
// on the real one, so the two must not be mixed in one subtraction.
float OrvaleAds::Now() { return static_cast<float>(Time::GameTime()); }

void OrvaleAds::Init() {
  Engine* engine = Engine::Current();
  // A second call while the component lives does nothing, so the start-up routine and its
  // subscriptions are not doubled.
  if (!engine || adsInstance) return;
  SceneObject& o = engine->PersistentScene().CreateObject("[Ads]");
  adsInstance = &o.AddComponent<OrvaleAds>();
  engine->Place(o);
  // Counting from now closes the gates at first, as if both kinds of ad had just been shown. With
  // Init() at game time 2 and the default delays, the gates open at 32, 37 and 47, so the first
  // interstitial can come at 47 at the earliest.
  gameStartTime = timeSinceLastInterstitial = timeSinceLastRewarded = Now();
  if (OrvaleRemoteConfig::adsConfig.test_ads) {
    _bannerAdUnits = _interstitialAdUnits = _rewardedVideoAdUnits = "testId";
  } else {
    const auto& units = OrvaleRemoteConfig::adsInternalSettings;
    _bannerAdUnits = units.banner_id;
    _interstitialAdUnits = units.interstitial_id;
    _rewardedVideoAdUnits = units.rewarded_id;
  }
  adsInstance->StartRoutine(StartUpRoutine());
}

void OrvaleAds::OnFrame() {
  // The SDK's engine integration: its notices are delivered here, on the main thread, on the real
  // clock (an ad plays on while the game is paused under it).
  Sdk().Update(Time::RealtimeSinceStartup());
}

void OrvaleAds::OnDestroyed() {
  // Only the registered component clears the pointer, so destroying another one leaves the live
  // instance reachable.
  if (adsInstance == this) adsInstance = nullptr;
}

Routine OrvaleAds::StartUpRoutine() {
  co_await WaitUntil{[] { return ConfigurationReady(); }};
  Handlers().push_back(Sdk().initialised.Subscribe(OnSdkInitialized));
  // The key is a setting, never source text: the publisher settings' (PUMPED_ADS_SDK_KEY or the
  // private settings file) when there is one, else the simulated network's own settings file.
  if (!OrvaleConfig::settings.adsSdkKey.empty()) Sdk().SetSdkKey(OrvaleConfig::settings.adsSdkKey);
  Sdk().InitializeSdk();
  if (!Sdk().IsInitializing()) {
    // The SDK refused to start (no key, or a malformed one): there will be no advertisements, and
    // so nothing to consent to. The rest of the publisher layer must not wait for it.
    gdprDone = true;
    co_return;
  }
  co_await WaitUntil{[] { return sdkInitialized && Sdk().IsInitialized(); }};
  // The answer reaches the SDK once, from the popup's button; a consent stored by an earlier launch
  // is the SDK's own to remember, and is not handed to it again.
  if (OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled)
    co_await WaitUntil{[] { return GdprManager::gdprConsent() || gdprAnswered || skipGDPR; }};
  gdprDone = true;
  co_await WaitUntil{[] { return FacadeReady(); }};
  SendNetworkSdkInfo();
  const auto& switches = OrvaleRemoteConfig::gameInternalSettings;
  if (switches.interstitial_enabled) InitInterstitial();
  if (switches.rewarded_enabled) InitRewarded();
  if (switches.banner_enabled) {
    bannerInitialized = true;
    if (shouldShowBanner) ShowBanner();
  }
}

void OrvaleAds::OnSdkInitialized(ConsentDialogState state) {
  if (state == ConsentDialogState::Applies) {
    skipGDPR = false;
    // With consent handling on, the popup asks (unless the answer is stored) and the start-up tells
    // the SDK; otherwise the player is taken to have consented.
    if (OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled) {
      GdprManager::init();
    } else {
      Sdk().SetHasUserConsent(true);
      sdkConsentGiven = true;
    }
  } else {
    skipGDPR = true;
  }
  // Set last, after the consent choice: this flag opens the show and availability calls and lets
  // the start-up routine go on.
  sdkInitialized = true;
}

void OrvaleAds::GdprAnswered(bool consent) {
  // Releases the start-up routine whatever the answer was; the answer itself only changes what the
  // SDK is told.
  gdprAnswered = true;
  gdprConsent = consent;
  Sdk().SetHasUserConsent(consent);
  sdkConsentGiven = consent;
}

// Interstitials.

void OrvaleAds::InitInterstitial() {
  auto& n = Sdk().interstitial;
  auto& h = Handlers();
  h.push_back(n.loaded.Subscribe([](const std::string&, const AdInfo& info) {
    interstitialFetched = true;
    interstitialFetching = false;
    SendAdEvent("int_loaded", "", info.networkName, info.networkPlacement, info.revenue, LoadedContext(info), true);
    SendWaterfallInfo("waterfall_info_int_loaded", info);
  }));
  h.push_back(n.loadFailed.Subscribe([](const std::string&, const AdErrorInfo& error) {
    interstitialFetched = false;
    interstitialFetching = false;
    SendAdEvent("int_not_loaded", "", ErrorContext(error), true);
    SendWaterfallErrorInfo("waterfall_info_int_not_loaded", error);
    interstitial_placement.clear();
    // The retry runs as a routine on the component, so once that is gone no retry is scheduled.
    // FetchInterstitial() makes its own checks again when the delay is over.
    if (adsInstance) adsInstance->StartRoutine(RetryAfter(fetchDelay, FetchInterstitial));
  }));
  h.push_back(n.displayFailed.Subscribe([](const AdErrorInfo&, const AdInfo&) {
    // With both flags down FetchInterstitial() does not count as busy, so the replacement is
    // requested at once instead of being held back by the time limit.
    interstitialFetched = false;
    interstitialFetching = false;
    FetchInterstitial();
  }));
  h.push_back(n.displayed.Subscribe([](const AdInfo& info) {
    timeSinceLastInterstitial = Now();
    const double at = Time::GameTime();
    // A negative value means none yet, so the first display only sets the starting point. Displays
    // at 50, 120 and 160 give gaps of 70 and 40, and the shortest ends at 40.
    if (tally.lastInterstitialShownAt >= 0) {
      const double gap = at - tally.lastInterstitialShownAt;
      if (tally.shortestInterstitialGap < 0 || gap < tally.shortestInterstitialGap) tally.shortestInterstitialGap = gap;
    }
    tally.lastInterstitialShownAt = at;
    ++tally.interstitialsShown;
    SendAdEvent("int_shown", interstitial_placement, info.networkName, info.networkPlacement, info.revenue,
                interstitial_placement, false);
  }));
  h.push_back(n.hidden.Subscribe([](const AdInfo&) {
    // The callback is taken out of its slot before it runs, so it fires at most once per show and
    // whatever it stores there itself is kept.
    if (auto close = std::exchange(CloseInterstitialCallback, nullptr)) close();
    // Stamped again on closing, so the delay to the next interstitial counts from the end of this
    // one, not from its start.
    timeSinceLastInterstitial = Now();
    FetchInterstitial();
  }));
  h.push_back(n.revenuePaid.Subscribe([](const AdInfo& info) {
    SendAdEvent("int_paid", interstitial_placement, info.networkName, info.networkPlacement, info.revenue,
                interstitial_placement, false);
    SendAdInfoAdjust(info);
  }));
  FetchInterstitial();
}

void OrvaleAds::FetchInterstitial() {
  if (!MayRequestAds()) return;
  const bool busy = interstitialFetched || interstitialFetching;
  if (busy && Now() - timeSinceInterstitialFetch < timeBetweenFetch && timeSinceInterstitialFetch != 0) return;
  timeSinceInterstitialFetch = Now();
  interstitialFetching = true;
  SendAdEvent("int_fetch", "", "", true);
  Sdk().LoadInterstitial(_interstitialAdUnits);
}

bool OrvaleAds::InterstitialAvailable() {
  if (!MayRequestAds()) return false;
  if (!Sdk().IsInterstitialReady(_interstitialAdUnits)) FetchInterstitial();
  return Sdk().IsInterstitialReady(_interstitialAdUnits);
}

bool OrvaleAds::ShowInterstitial(const std::string& placement, std::function<void()> onClose) {
  if (!MayRequestAds()) return false;
  const float now = Now();
  if (now - timeSinceLastInterstitial < timeBetweenInterstitials) return false;
  if (now - timeSinceLastRewarded < timeAfterRewarded) return false;
  if (now - gameStartTime < timeAfterStart) return false;
  // A rewarded video still on screen (a long one, or one the player left open) must not have an
  // interstitial thrown over it: the video would be lost and its reward with it.
  if (rewardedShowing) return false;
  if (!InterstitialAvailable()) {
    SendAdEvent("int_nofill", placement, placement, true);
    return false;
  }
  CloseInterstitialCallback = std::move(onClose);
  interstitial_placement = placement;
  SendAdEvent("int_start", placement, placement, false);
  interstitialFetched = false;
  Sdk().ShowInterstitial(_interstitialAdUnits, placement);
  timeSinceLastInterstitial = now;
  return true;
}

// Rewarded videos.

void OrvaleAds::InitRewarded() {
  auto& n = Sdk().rewarded;
  auto& h = Handlers();
  h.push_back(n.loaded.Subscribe([](const std::string&, const AdInfo& info) {
    rewardedFetched = true;
    rewardedFetching = false;
    SendAdEvent("rew_loaded", "", info.networkName, info.networkPlacement, info.revenue, LoadedContext(info), true);
    SendWaterfallInfo("waterfall_info_rew_loaded", info);
  }));
  h.push_back(n.loadFailed.Subscribe([](const std::string&, const AdErrorInfo& error) {
    rewardedFetched = false;
    rewardedFetching = false;
    SendAdEvent("rew_not_loaded", "", ErrorContext(error), true);
    SendWaterfallErrorInfo("waterfall_info_rew_not_loaded", error);
    rewarded_placement.clear();
    if (adsInstance) adsInstance->StartRoutine(RetryAfter(fetchDelay, FetchRewarded));
  }));
  h.push_back(n.displayFailed.Subscribe([](const AdErrorInfo&, const AdInfo&) {
    // The result action stays as it is: a display that never happened has no result to report.
    rewardedFetched = false;
    rewardedShowing = false;
  }));
  h.push_back(n.receivedReward.Subscribe([](const AdInfo& info) {
    // Only noted here. The game hears the result when the video closes, so the reward is not
    // handed out while the video still covers the screen.
    rewarded = true;
    SendAdEvent("rew_shown", rewarded_placement, info.networkName, info.networkPlacement, info.revenue,
                rewarded_placement, false);
  }));
  h.push_back(n.hidden.Subscribe([](const AdInfo&) {
    ++tally.rewardedClosed;
    if (rewarded) ++tally.rewardedPaid;
    // Runs on each close that has a callback waiting, with false when the player left before
    // earning the reward.
    if (auto result = std::exchange(ShowRewardedCallback, nullptr)) result(rewarded);
    timeSinceLastRewarded = Now();
    // Must come before FetchRewarded(), which returns at once while a video is marked as showing.
    rewardedShowing = false;
    FetchRewarded();
  }));
  h.push_back(n.revenuePaid.Subscribe([](const AdInfo& info) {
    SendAdEvent("rew_paid", rewarded_placement, info.networkName, info.networkPlacement, info.revenue,
                rewarded_placement, false);
    SendAdInfoAdjust(info);
  }));
  FetchRewarded();
}

void OrvaleAds::FetchRewarded() {
  if (!MayRequestAds()) return;
  if (rewardedFetched || rewardedFetching || rewardedShowing) return;
  if (Now() - timeSinceRewardedFetch < timeBetweenFetch && timeSinceRewardedFetch != 0) return;
  SendAdEvent("rew_fetch", "", "", true);
  timeSinceRewardedFetch = Now();
  rewardedFetching = true;
  Sdk().LoadRewardedAd(_rewardedVideoAdUnits);
}

bool OrvaleAds::RewardedAvailable(const std::string&) { return RewardedAvailable(); }

bool OrvaleAds::RewardedAvailable() {
  if (!MayRequestAds()) return false;
  if (!Sdk().IsRewardedAdReady(_rewardedVideoAdUnits)) FetchRewarded();
  return Sdk().IsRewardedAdReady(_rewardedVideoAdUnits);
}

void OrvaleAds::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
  if (!MayRequestAds() || !RewardedAvailable()) return;
  rewardedShowing = true;
  rewarded_placement = placement;
  SendAdEvent("rew_start", placement, placement, false);
  ++tally.rewardedStarted;
  rewarded = false;
  rewardedFetched = false;
  ShowRewardedCallback = std::move(onResult);
  Sdk().ShowRewardedAd(_rewardedVideoAdUnits, placement);
  timeSinceLastRewarded = Now();
}

Routine OrvaleAds::RetryAfter(float seconds, void (*fetch)()) {
  co_await Wait{seconds};
  fetch();
}

// The banner.

void OrvaleAds::ShowBanner() {
  if (Orvale::noads) return;
  // Before the start-up routine reaches the banner, the wish is only remembered; afterwards each
  // call starts a routine, and BannerRoutine() sorts out duplicates.
  if (bannerInitialized && adsInstance)
    adsInstance->StartRoutine(BannerRoutine());
  else
    shouldShowBanner = true;
}

void OrvaleAds::HideBanner() {
  // Counted even when no banner is up, since that is how a routine still in its wait learns of the
  // hide.
  ++bannerHides;
  if (bannerInitialized && bannerShowing) {
    SendAdEvent("banner_hide", "", "", true);
    bannerShowing = false;
    Sdk().HideBanner(_bannerAdUnits);
  } else {
    shouldShowBanner = false;
  }
}

Routine OrvaleAds::BannerRoutine() {
  // The count is compared after the wait. If it is 0 here and HideBanner() runs during the five
  // seconds, it is 1 afterwards and the routine ends. A later ShowBanner() starts a routine of its
  // own with the new count.
  const int hidesBefore = bannerHides;
  co_await WaitUntil{[] { return FacadeReady() && sdkInitialized && Sdk().IsInitialized(); }};
  co_await Wait{5.0f};
  // Of two routines started close together, the second finds bannerShowing set and ends without
  // creating another banner.
  if (bannerShowing || Orvale::noads || bannerHides != hidesBefore) co_return;
  // The banner's notices are heard once: a banner shown again after a hide must not report each
  // payment twice.
  if (!std::exchange(bannerHandlersSubscribed, true)) {
  auto& n = Sdk().banner;
  auto& h = Handlers();
  h.push_back(n.revenuePaid.Subscribe([](const AdInfo& info) {
    // A payment is also what counts as a banner showing, so one notice sends two events, while the
    // revenue is forwarded to attribution once.
    SendAdEvent("banner_shown", "banner", info.networkName, info.networkPlacement, info.revenue, "", true);
    SendAdEvent("banner_paid", "banner", info.networkName, info.networkPlacement, info.revenue, "", true);
    SendAdInfoAdjust(info);
  }));
  h.push_back(n.loadFailed.Subscribe([](const std::string&, const AdErrorInfo& error) {
    SendAdEvent("banner_not_loaded", "", ErrorContext(error), true);
    SendWaterfallErrorInfo("waterfall_info_banner_not_loaded", error);
  }));
  }
  SendAdEvent("banner_init", "", "", true);
  Sdk().CreateBanner(_bannerAdUnits);
  Sdk().SetBannerBackgroundColor(_bannerAdUnits, 0xffffffff);
  bannerShowing = true;
  shouldShowBanner = false;
  Sdk().ShowBanner(_bannerAdUnits);
}

// A constant 0.6, not measured from the screen.
float OrvaleAds::ScreenScale() { return 96.0f / 160.0f; }

// Reports.

void OrvaleAds::SendAdInfoAdjust(const AdInfo& info) {
  // The attribution service takes the revenue of every shown ad; an unknown revenue counts as none.
  const double revenue = std::max(0.0, info.revenue);
  tally.revenueForwarded += revenue;
  AttributionSdk::TrackAdRevenue({kAdRevenueSource, revenue, "USD", info.networkName, info.placement});
}

void OrvaleAds::SendNetworkSdkInfo() {
  std::string text = "[";
  // The comma goes before each entry but the first, so the list has no trailing comma and no
  // networks give "[]".
  bool first = true;
  for (const auto& n : Sdk().GetAvailableMediatedNetworks()) {
    if (!first) text += ",";
    first = false;
    text += "{\"network\": \"" + n.name + "\", \"AdapterVersion\": \"" + n.adapterVersion + "\", \"SdkVersion\": \"" +
            n.sdkVersion + "\"}";
  }
  text += "]";
  SendAdEvent("networks_info", "", text, true);
}

namespace {
std::string WaterfallText(const AdWaterfallInfo& waterfall) {
  std::string text = "[";
  bool first = true;
  for (const auto& r : waterfall.networkResponses) {
    if (!first) text += ",";
    first = false;
    // Code and message are filled in only for a response that carries an error; the others keep
    // both keys with empty text, so the entries have the same shape.
    text += "{\"network_name\":\"" + r.networkName + "\",\"ad_load_state\":\"" + r.adLoadState +
            "\", \"latency\":\"" + std::to_string(r.latencyMillis) + "\", \"error_code\":\"" +
            (r.hasError ? r.errorCode : "") + "\", \"error_message\":\"" + (r.hasError ? r.errorMessage : "") + "\"}";
  }
  return text + "]";
}
}  // namespace

void OrvaleAds::SendWaterfallInfo(const std::string& eventName, const AdInfo& info) {
  SendAdEvent(eventName, "", WaterfallText(info.waterfallInfo), true);
}

void OrvaleAds::SendWaterfallErrorInfo(const std::string& eventName, const AdErrorInfo& error) {
  SendAdEvent(eventName, "", WaterfallText(error.waterfallInfo), true);
}

std::string OrvaleAds::LoadedContext(const AdInfo& info) {
  // The revenue is multiplied by 100000 and not clamped: 0.024 is written as 2400, and an unknown
  // -1 as -100000. The event's own revenue field shows 0 for the latter, so only this text tells
  // unknown from zero.
  return "{\"waterfall_info_name\": \" " + info.waterfallInfo.name + "\", " + "\"waterfall_info_latency\": \"" +
         std::to_string(info.waterfallInfo.latencyMillis) + "\", " + "\"network\": \"" + info.networkName +
         "\", \"ad_unit_identifier\": \" " + info.adUnitIdentifier + "\" , \"network_placement\":\"" +
         info.networkPlacement + "\", \"creative_identifier\":\"" + info.creativeIdentifier + "\", \"placement\": \"" +
         info.placement + "\", " + "\"revenue_cpm\": \"" + Decimal(info.revenue * 100 * 1000) + "\"" + "}";
}

std::string OrvaleAds::ErrorContext(const AdErrorInfo& error) {
  return "{\"error_info\": \"" + error.ToText() + "\", \"waterfall_info_name\": \" " + error.waterfallInfo.name +
         "\", \"waterfall_info_latency\": \"" + std::to_string(error.waterfallInfo.latencyMillis) + "\" }";
}

void OrvaleAds::SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                            const std::string& networkPlacementID, double revenue, const std::string& context,
                            bool batchMode) {
  // An unknown revenue (-1) goes out as none.
  const double paid = std::max(0.0, revenue);
  // The copy holds the clamped revenue, exactly as the facade gets it. The list grows with each
  // event until Reset().
  sentEvents.push_back({eventName, placement, networkName, networkPlacementID, paid, context, batchMode});
  // The facade's analytics path; it adds the saved level and stage.
  Orvale::SendAdEvent(eventName, placement, networkName, networkPlacementID, paid, context, batchMode);
}

void OrvaleAds::Reset() {
  // The old subscriptions go first, before the state they write to is cleared and the SDK is
  // replaced below.
  Handlers().clear();
  adsInstance = nullptr;
  gdprDone = sdkInitialized = interstitialFetching = interstitialFetched = false;
  // These delays repeat the defaults in the class declaration. Change both together, or a run
  // after Reset() will be timed differently from the first.
  fetchDelay = 30;
  gameStartTime = timeSinceLastInterstitial = timeSinceLastRewarded = 0;
  timeSinceInterstitialFetch = timeSinceRewardedFetch = 0;
  timeBetweenFetch = 35;
  timeAfterStart = 30;
  timeBetweenInterstitials = 35;
  timeAfterRewarded = 45;
  CloseInterstitialCallback = nullptr;
  ShowRewardedCallback = nullptr;
  rewarded = rewardedFetching = rewardedFetched = rewardedShowing = false;
  interstitial_placement.clear();
  rewarded_placement.clear();
  _bannerAdUnits.clear();
  _interstitialAdUnits.clear();
  _rewardedVideoAdUnits.clear();
  shouldShowBanner = bannerInitialized = bannerShowing = skipGDPR = false;
  gdprAnswered = gdprConsent = bannerHandlersSubscribed = sdkConsentGiven = false;
  bannerHides = 0;
  // A fresh network from this run's settings (a session sets them again and reports a bad file).
  std::string ignored;
  AdSdk::ResetForNewProcess(AdNetworkSettings::FromEnvironment(ignored));
  sentEvents.clear();
  // Brings back the -1 markers as well, so the first display of the next run is not measured
  // against the last one of this run.
  tally = {};
}
