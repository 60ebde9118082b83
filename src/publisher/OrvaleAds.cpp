#include "publisher/OrvaleAds.h"

#include "platform/attribution/AttributionSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "publisher/GdprManager.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleRemoteConfig.h"

void OrvaleAds::Init() {
  Engine* engine = Engine::Current();
  if (!engine || adsInstance) return;
  SceneObject& o = engine->PersistentScene().CreateObject("[Ads]");
  adsInstance = &o.AddComponent<OrvaleAds>();
  engine->Place(o);
  adsInstance->StartRoutine(StartUpRoutine());
}

void OrvaleAds::OnDestroyed() {
  if (adsInstance == this) adsInstance = nullptr;
}

Routine OrvaleAds::StartUpRoutine() {
  co_await WaitUntil{[] { return OrvaleRemoteConfig::initialized; }};
  // The desktop's ad SDK is ready at once and treats every player as one whom consent applies to.
  sdkInitialized = true;
  if (OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled) {
    skipGDPR = false;
    GdprManager::init();
    co_await WaitUntil{[] { return GdprManager::gdprConsent() || skipGDPR; }};
  } else {
    sdkConsentGiven = true;
  }
  gdprDone = true;
  co_await WaitUntil{[] { return Orvale::initialized; }};
  if (OrvaleRemoteConfig::gameInternalSettings.banner_enabled) {
    bannerInitialized = true;
    if (shouldShowBanner) Log::Info("The banner would show now; this build has no advertisements to fill it.");
  }
}

bool OrvaleAds::ShowInterstitial(const std::string&, std::function<void()>) { return false; }
bool OrvaleAds::RewardedAvailable(const std::string&) { return false; }
void OrvaleAds::ShowRewarded(const std::string&, std::function<void(bool)>) {}

void OrvaleAds::ShowBanner() {
  if (Orvale::noads) return;
  shouldShowBanner = true;
}

void OrvaleAds::HideBanner() { shouldShowBanner = false; }

void OrvaleAds::SendAdInfoAdjust(const std::string& networkName, const std::string& placement, double revenue) {
  AttributionSdk::TrackAdRevenue({"applovin_max_sdk", revenue, "USD", networkName, placement});
}

void OrvaleAds::Reset() {
  adsInstance = nullptr;
  gdprDone = sdkInitialized = shouldShowBanner = bannerInitialized = skipGDPR = sdkConsentGiven = false;
}
