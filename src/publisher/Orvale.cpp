#include "publisher/Orvale.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "publisher/OrvaleAds.h"

void Orvale::Send(const std::string& eventName, int32_t level, int32_t stage, const std::string& context) {
  OnEventRequested.Invoke(eventName, level, stage, context);
  if (!initialized) {
    // Before start-up has finished there is nowhere to send to; events are not kept for later.
    ++droppedEvents;
    lastDroppedEvent = eventName;
    return;
  }
  // The analytics transport joins here once the layer's start-up exists.
  (void)level;
  (void)stage;
  (void)context;
}

void Orvale::LevelStart(int32_t level, const std::string& context) {
  Send("level_start", level, 0, context);
  orvaleSavedSettings.level = level;
  _level_started = true;
}

void Orvale::LevelComplete(int32_t level, const std::string& context) {
  Send("level_complete", level, 0, context);
  _level_started = false;
}

void Orvale::LevelFail(int32_t level, const std::string& context) {
  Send("level_fail", level, 0, context);
  _level_started = false;
}

void Orvale::SendEvent(const std::string& eventName, const std::string& context) {
  Send(eventName, orvaleSavedSettings.level, orvaleSavedSettings.stage, context);
}

bool Orvale::ShowInterstitial(const std::string& placement) { return ShowInterstitial(placement, nullptr); }

bool Orvale::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  ++interstitialRequests;
  return OrvaleAds::ShowInterstitial(placement, std::move(onClosed));
}

bool Orvale::RewardedAvailable(const std::string& placement) { return OrvaleAds::RewardedAvailable(placement); }

void Orvale::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
  OrvaleAds::ShowRewarded(placement, std::move(onResult));
}

void Orvale::ShowBanner() { OrvaleAds::ShowBanner(); }

void Orvale::HideBanner() { OrvaleAds::HideBanner(); }

void Orvale::NoAds() {
  noads = true;
  orvaleSavedSettings.noads = true;
  HideBanner();
}

void Orvale::showRatePopup() {
  ++ratePopupRequests;
  Log::Info("The store rating prompt was asked for.");
}

const std::string& Orvale::AppToken() {
  static const std::string token = [] {
    const char* value = std::getenv("PUMPED_PUBLISHER_TOKEN");
    return std::string(value ? value : "");
  }();
  return token;
}

void Orvale::ResetForNewProcess() {
  initialized = initStarted = false;
  remoteConfig = RemoteGameConfig{};
  orvaleSavedSettings = OrvaleSavedSettings{};
  _level_started = _stage_started = noads = false;
  droppedEvents = ratePopupRequests = interstitialRequests = 0;
  lastDroppedEvent.clear();
  OrvaleAds::Reset();
}
