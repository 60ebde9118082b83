/*
 * Reports where the install came from. Init() puts one component on the persistent scene, whose
 * set-up routine waits for the facade, starts the attribution SDK and hands over to the polling
 * routine. Each attribution that names a new network goes to the facade, first as fields, then as
 * a raw JSON event. LevelEnd() stands apart and reads only the settings.
 */
#include "publisher/OrvaleAdjust.h"

#include <nlohmann/json.hpp>

#include "platform/attribution/AttributionSdk.h"
#include "platform/core/Engine.h"
#include "publisher/AttributionRawData.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleRemoteConfig.h"

std::string AttributionRawData::ToJson() const {
  // Dumping through the JSON library adds the quotes and escapes, so a"b becomes "a\"b"; the
  // replace handler substitutes invalid UTF-8 where the default would throw. Joining the parts by
  // hand keeps the keys in this order.
  auto q = [](const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  return "{\"adid\":" + q(adid) + ",\"network\":" + q(network) + ",\"adgroup\":" + q(adgroup) +
         ",\"campaign\":" + q(campaign) + ",\"creative\":" + q(creative) + ",\"clickLabel\":" + q(clickLabel) +
         ",\"trackerName\":" + q(trackerName) + ",\"trackerToken\":" + q(trackerToken) +
         ",\"tryCount\":" + std::to_string(tryCount) + "}";
}

void OrvaleAdjust::Init() {
  Engine* engine = Engine::Current();
  if (!engine || adjustInstance) return;
  SceneObject& o = engine->PersistentScene().CreateObject("[OrvaleAdjust]");
  adjustInstance = &o.AddComponent<OrvaleAdjust>();
  engine->Place(o);
  adjustInstance->StartRoutine(SetUpRoutine());
}

void OrvaleAdjust::OnDestroyed() {
  if (adjustInstance == this) adjustInstance = nullptr;
}

Routine OrvaleAdjust::SetUpRoutine() {
  co_await WaitUntil{[] { return Orvale::initialized; }};
  AttributionSdk::AddGlobalCallbackParameter("app_version", Orvale::appVersion);
  const std::string& appToken = OrvaleRemoteConfig::gameSettings.adjust_id;
  Orvale::SendEvent("attribution_start", appToken);
  AttributionSdkConfig config;
  config.appToken = appToken;
  config.environment = "production";
  config.logLevel = "verbose";
  config.needsCost = true;
  config.externalDeviceId = Orvale::deviceId;
  config.urlStrategy = "india";
  config.sendInBackground = true;
  AttributionSdk::Start(config);
  // The instance may have been destroyed during the wait above, and OnDestroyed() then leaves it
  // null.
  if (adjustInstance) adjustInstance->StartRoutine(PollingRoutine());
}

Routine OrvaleAdjust::PollingRoutine() {
  int tryCount = 0;
  bool getAttribution = false;
  co_await WaitRealtime{5};
  // Stops at the first check after an attribution was read within five polls; one that comes
  // later keeps the polling going for the rest of the run.
  while (!getAttribution || tryCount > 5) {
    ++polls;
    if (auto attribution = AttributionSdk::GetAttribution()) {
      getAttribution = true;
      // Only a network that differs from the facade's source is sent, but the attribution counts
      // as read either way. tryCount is still zero-based here: a first read on the third poll
      // sends 2.
      if (Orvale::source != attribution->network) SendAttributionToOrvale(*attribution, tryCount);
    }
    ++tryCount;
    co_await WaitRealtime{5};
  }
}

void OrvaleAdjust::SendAttributionToOrvale(const AttributionInfo& a, int tryCount) {
  Orvale::SendAttribution(a.network, a.campaign, a.creative, a.trackerToken, a.adid, a.adgroup);
  // Values are matched by position, and the call above uses another order, so two swapped strings
  // would still compile.
  AttributionRawData raw{a.adid,      a.network,     a.adgroup,      a.campaign, a.creative,
                         a.clickLabel, a.trackerName, a.trackerToken, tryCount};
  Orvale::SendEvent("conversion_data", raw.ToJson());
}

void OrvaleAdjust::LevelEnd(int level) {
  const auto& s = OrvaleRemoteConfig::gameSettings;
  // Zero or less turns the event off. With a setting of 10 and a token, level 10 sends it, while 9
  // and 11 do not.
  if (level != s.adjust_level_end || s.adjust_level_end <= 0 || s.adjust_level_end_token.empty()) return;
  AttributionSdk::TrackEvent({s.adjust_level_end_token, {{"level", std::to_string(level)}}});
}
