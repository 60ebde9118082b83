/*
 * Assembles the simulated ad network's settings from built-in defaults, a JSON file and
 * environment variables, each layer overriding the one before. FromEnvironment drives the load and
 * hands the file's text to FromJsonText, which accepts a file whole or not at all. Both use
 * ApplyBehaviour to lay a named preset over the separate values. Problems are reported through the
 * error string, and FromEnvironment still returns settings when a file is refused.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/DataPaths.h"
#include "platform/data/Json.h"
#include "platform/data/JsonReader.h"

namespace {

// The settings are a flat object with one list of networks: a few levels deep and a few kilobytes.
// A key named twice would keep only one of the two values the tester wrote.
constexpr JsonLimits kFileLimits{.maxBytes = 1u << 20, .maxDepth = 8, .maxValues = 1u << 16, .refuseDuplicateKeys = true};

}  // namespace

// Each row gives name, adapter version, SDK version, fill rate and revenue. The better a network
// pays, the less often it fills: 0.35 at 0.024 for the first, 0.75 at 0.006 for the third.
std::vector<SimulatedNetwork> AdNetworkSettings::DefaultNetworks() {
  // A waterfall from the best paying network down; the last one does not report its revenue.
  return {
      {{"BrightBid", "11.2.0.1", "11.2.0"}, 0.35, 0.024},
      {{"Tidewave", "7.4.1.0", "7.4.1"}, 0.55, 0.011},
      {{"Quarry Ads", "3.0.9.2", "3.0.9"}, 0.75, 0.006},
      {{"OpenLot", "1.8.0.0", "1.8.0"}, 0.9, -1},
  };
}

// A preset writes only the fields it is about, so presets can combine: "display fails" after "slow
// fill" keeps the long latencies. "normal" resets all four fields. An unknown name changes nothing
// and returns false.
bool AdNetworkSettings::ApplyBehaviour(const std::string& name) {
  if (name == "normal") {
    fillScale = 1;
    latencyMinMillis = 300;
    latencyMaxMillis = 1200;
    displayFails = false;
  } else if (name == "no fill") {
    fillScale = 0;
  } else if (name == "slow fill") {
    fillScale = 1;
    latencyMinMillis = 4000;
    latencyMaxMillis = 9000;
  } else if (name == "display fails") {
    displayFails = true;
  } else {
    return false;
  }
  return true;
}

// Checks form only: exactly 86 characters from the URL-safe base64 alphabet, without padding.
bool AdNetworkSettings::IsWellFormedKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Keys left out keep their defaults. Parse errors, wrong types and bad values all end in the one
// catch, which fills error and returns nullopt, so a half-read object never reaches the caller. On
// success error is left untouched.
std::optional<AdNetworkSettings> AdNetworkSettings::FromJsonText(const std::string& text, std::string& error) {
  AdNetworkSettings s;
  try {
    auto read = JsonReader::Parse(text, kFileLimits);
    if (!read) throw std::runtime_error(read.error);
    const Json& doc = *read.value;
    if (!doc.is_object()) throw std::runtime_error("the document is not an object");
    if (doc.contains("sdkKey")) s.sdkKey = doc.at("sdkKey").get<std::string>();
    if (doc.contains("seed")) s.seed = doc.at("seed").get<uint64_t>();
    if (doc.contains("fillScale")) s.fillScale = doc.at("fillScale").get<double>();
    if (doc.contains("latencyMinMillis")) s.latencyMinMillis = doc.at("latencyMinMillis").get<long>();
    if (doc.contains("latencyMaxMillis")) s.latencyMaxMillis = doc.at("latencyMaxMillis").get<long>();
    if (doc.contains("displayFails")) s.displayFails = doc.at("displayFails").get<bool>();
    if (doc.contains("rewardedSeconds")) s.rewardedSeconds = doc.at("rewardedSeconds").get<double>();
    if (doc.contains("interstitialSeconds")) s.interstitialSeconds = doc.at("interstitialSeconds").get<double>();
    if (doc.contains("interstitialCloseAfter"))
      s.interstitialCloseAfter = doc.at("interstitialCloseAfter").get<double>();
    if (doc.contains("bannerRefreshSeconds")) s.bannerRefreshSeconds = doc.at("bannerRefreshSeconds").get<double>();
    if (doc.contains("consentDialog")) {
      const std::string c = doc.at("consentDialog").get<std::string>();
      if (c == "applies") s.consentDialog = ConsentDialogState::Applies;
      else if (c == "does not apply") s.consentDialog = ConsentDialogState::DoesNotApply;
      else if (c == "unknown") s.consentDialog = ConsentDialogState::Unknown;
      else throw std::runtime_error("consentDialog is not one of applies, does not apply, unknown");
    }
    if (doc.contains("networks")) {
      // A list in the file replaces the earlier one instead of adding to it, and an empty list
      // leaves no networks. Only name is required; at() throws without it.
      s.networks.clear();
      for (const Json& n : doc.at("networks")) {
        SimulatedNetwork net;
        net.info.name = n.at("name").get<std::string>();
        net.info.adapterVersion = n.value("adapterVersion", "1.0.0.0");
        net.info.sdkVersion = n.value("sdkVersion", "1.0.0");
        net.fillRate = n.value("fillRate", 0.5);
        net.revenue = n.value("revenue", 0.01);
        s.networks.push_back(net);
      }
    }
    // Applied after the single keys, so the preset wins: a file with latencyMinMillis 100 and
    // "slow fill" ends up with 4000 to 9000.
    if (doc.contains("behaviour") && !s.ApplyBehaviour(doc.at("behaviour").get<std::string>()))
      throw std::runtime_error("behaviour is not one of normal, no fill, slow fill, display fails");
    // Comes last so that it judges the final mix of keys and preset. Equal latencies pass, as does
    // an interstitialCloseAfter of 0, but an ad length of 0 is refused.
    if (s.fillScale < 0 || s.latencyMinMillis < 0 || s.latencyMaxMillis < s.latencyMinMillis ||
        s.rewardedSeconds <= 0 || s.interstitialSeconds <= 0 || s.interstitialCloseAfter < 0)
      throw std::runtime_error("a rate, latency or duration is out of range");
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return s;
}

// An empty variable counts as unset. A file that does not open leaves the defaults without an
// error.
AdNetworkSettings AdNetworkSettings::FromEnvironment(std::string& error) {
  AdNetworkSettings s;
  const char* file = std::getenv("PUMPED_AD_NETWORK");
  const std::string path = file && *file ? std::string(file) : DataPaths::AssetsDir() + "/publisher/AdNetwork.json";
  std::ifstream in(path);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    // The result is assigned only when the whole text was accepted; otherwise s keeps its defaults
    // and the message names the path.
    if (auto read = FromJsonText(text.str(), why))
      s = *read;
    else
      error = "Ad network settings " + path + ": " + why;
  }
  if (const char* key = std::getenv("PUMPED_ADS_SDK_KEY"); key && *key) s.sdkKey = key;
  // Runs after the file is read, so this preset also overrides a behaviour named there.
  if (const char* b = std::getenv("PUMPED_AD_BEHAVIOUR"); b && *b && !s.ApplyBehaviour(b))
    error = "PUMPED_AD_BEHAVIOUR \"" + std::string(b) + "\" is not one of normal, no fill, slow fill, display fails";
  return s;
}
