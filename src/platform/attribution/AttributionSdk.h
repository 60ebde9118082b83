#pragma once
// AttributionSdk: the desktop stand-in of the attribution service. Once started it "learns" the
// install's attribution after a delay of real time (as the real service does after talking to its
// servers): organic by default, or the values of <data-dir>/attribution.json, e.g.
//
//   {"delaySeconds": 8, "network": "Example Network", "campaign": "spring", "creative": "c1",
//    "adgroup": "g1", "trackerName": "Example::spring", "trackerToken": "abc123", "clickLabel": ""}
//
// Events and advertisement revenue handed to it are recorded (and logged), not sent anywhere.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AttributionInfo {
  std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken;
};

struct AttributionSdkConfig {
  std::string appToken;
  std::string environment = "production";
  std::string logLevel = "verbose";
  bool needsCost = false;
  std::string externalDeviceId;
  std::string urlStrategy;
  bool sendInBackground = false;
};

struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network, placement;
};

struct AttributionEvent {
  std::string token;
  std::vector<std::pair<std::string, std::string>> partnerParameters;
};

class AttributionSdk {
 public:
  static constexpr double kDefaultDelaySeconds = 7;

  // Session wiring: where the settings file is.
  static void Setup(const std::string& dataDir);
  static void Reset();

  static void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
  static void Start(const AttributionSdkConfig& config);
  // The attribution, once the service knows it; nothing before.
  static std::optional<AttributionInfo> GetAttribution();
  static void TrackEvent(const AttributionEvent& event);
  static void TrackAdRevenue(const AttributionAdRevenue& revenue);

  static bool Started() { return s_Started; }
  static const AttributionSdkConfig& Config() { return s_Config; }
  static const std::vector<AttributionEvent>& TrackedEvents() { return s_Events; }
  static const std::vector<AttributionAdRevenue>& Revenues() { return s_Revenues; }
  static const std::vector<std::pair<std::string, std::string>>& GlobalParameters() { return s_Globals; }

 private:
  static inline std::string s_DataDir;
  static inline bool s_Started = false;
  static inline double s_StartedAt = 0;
  static inline double s_Delay = kDefaultDelaySeconds;
  static inline AttributionInfo s_Attribution;
  static inline AttributionSdkConfig s_Config;
  static inline std::vector<AttributionEvent> s_Events;
  static inline std::vector<AttributionAdRevenue> s_Revenues;
  static inline std::vector<std::pair<std::string, std::string>> s_Globals;
};
