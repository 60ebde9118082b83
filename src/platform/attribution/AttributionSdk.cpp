/*
 * Answers attribution queries from local data and keeps tracked events and advertisement revenues
 * in memory. Setup clears the state and sets the data folder; Start then assumes an organic
 * install with a new id and lets attribution.json replace single fields. GetAttribution holds the
 * result back until the delay has passed. The state is static, so the whole program shares it
 * until the next Reset.
 */
#include "platform/attribution/AttributionSdk.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/JsonReader.h"
#include "platform/device/Device.h"

void AttributionSdk::Setup(const std::string& dataDir) {
  // Must come first, since Reset also clears the data folder.
  Reset();
  s_DataDir = dataDir;
}

void AttributionSdk::Reset() {
  s_DataDir.clear();
  s_Started = false;
  s_StartedAt = 0;
  s_Delay = kDefaultDelaySeconds;
  s_Attribution = {};
  s_Config = {};
  s_Events.clear();
  s_Revenues.clear();
  s_Globals.clear();
}

void AttributionSdk::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
  s_Globals.emplace_back(key, value);
}

void AttributionSdk::Start(const AttributionSdkConfig& config) {
  // A second Start is ignored; the first configuration holds until Reset.
  if (s_Started) return;
  s_Config = config;
  s_Started = true;
  s_StartedAt = Time::RealtimeSinceStartup();
  std::string adid = Device::NewUuid();
  adid.erase(std::remove(adid.begin(), adid.end(), '-'), adid.end());
  s_Attribution = {adid, "Organic", "", "", "", "", "Organic", "organic"};
  std::ifstream in(s_DataDir + "/attribution.json");
  // Without a file the organic values and the default delay stand.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // A tester's file in the data folder: a flat object of a few texts.
  const auto j = JsonReader::Parse<nlohmann::json>(text.str(), {.maxBytes = 1u << 20, .maxDepth = 8}).value.value_or(nullptr);
  // Text that fails to parse has become null above, so it ends here too.
  if (!j.is_object()) {
    Log::Warning("attribution.json is not a JSON object; the install counts as organic.");
    return;
  }
  // A key that is missing or not a text leaves the organic value as it was.
  auto take = [&](const char* key, std::string& into) {
    if (j.contains(key) && j[key].is_string()) into = j[key].get<std::string>();
  };
  take("adid", s_Attribution.adid);
  take("network", s_Attribution.network);
  take("adgroup", s_Attribution.adgroup);
  take("campaign", s_Attribution.campaign);
  take("creative", s_Attribution.creative);
  take("clickLabel", s_Attribution.clickLabel);
  take("trackerName", s_Attribution.trackerName);
  take("trackerToken", s_Attribution.trackerToken);
  // A negative or non-numeric delay is ignored; 0 makes the attribution available at once.
  if (j.contains("delaySeconds") && j["delaySeconds"].is_number() && j["delaySeconds"].get<double>() >= 0)
    s_Delay = j["delaySeconds"].get<double>();
}

std::optional<AttributionInfo> AttributionSdk::GetAttribution() {
  if (!s_Started || Time::RealtimeSinceStartup() - s_StartedAt < s_Delay) return std::nullopt;
  return s_Attribution;
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  if (!s_Started) return;  // the service drops events before it has started
  s_Events.push_back(event);
  Log::Info("Attribution event " + event.token + " tracked.");
}

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) {
  // Kept whether or not Start has run, unlike events.
  s_Revenues.push_back(revenue);
  std::ostringstream line;
  line << "Advertisement revenue " << revenue.revenue << ' ' << revenue.currency << " from " << revenue.network
       << " recorded.";
  Log::Info(line.str());
}
