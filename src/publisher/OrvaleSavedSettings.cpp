/*
 * Turns the saved settings record into JSON text and back. ToJson joins the members by hand, which
 * fixes their order; FromJson fills a fresh record and hands it out only when each known member
 * that is present passes its check. Unknown members are ignored. Both sides must spell a member's
 * name alike, or a saved value silently comes back as its default.
 */
#include "publisher/OrvaleSavedSettings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"
#include "platform/data/TextFormat.h"

namespace {

// The text must be valid UTF-8: dump's default error handler throws on anything else.
std::string Quote(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

std::string OrvaleSavedSettings::ToJson() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  // JSON has no NaN or infinity, so a non-finite offline time is written as 0.
  return std::string("{") + "\"deviceId\":" + Quote(deviceId) + ",\"source\":" + Quote(source) +
         ",\"campaign\":" + Quote(campaign) + ",\"creative\":" + Quote(creative) + ",\"tracker\":" + Quote(tracker) +
         ",\"externalDeviceId\":" + Quote(externalDeviceId) + ",\"sourceAppId\":" + Quote(sourceAppId) +
         ",\"offlineTime\":" + TextFormat::Float(std::isfinite(offlineTime) ? offlineTime : 0.0f) +
         ",\"level\":" + std::to_string(level) + ",\"stage\":" + std::to_string(stage) +
         ",\"trackingPopupShown\":" + flag(trackingPopupShown) + ",\"registeredSKAD\":" + flag(registeredSKAD) +
         ",\"noads\":" + flag(noads) + "}";
}

std::optional<OrvaleSavedSettings> OrvaleSavedSettings::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<OrvaleSavedSettings> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Text over 1 MiB or nested deeper than 8 levels is refused by these limits.
  const auto read = JsonReader::Parse<nlohmann::json>(text, {.maxBytes = 1u << 20, .maxDepth = 8});
  if (!read) return fail(read.error);
  const auto& j = *read.value;
  if (!j.is_object()) return fail("not a JSON object");
  OrvaleSavedSettings s;
  auto str = [&](const char* key, std::string& into) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    into = j[key].get<std::string>();
    return true;
  };
  auto integer = [&](const char* key, int32_t& into) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared before any signed read: 18446744073709551615 read as int64_t
    // would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      into = static_cast<int32_t>(u);
      return true;
    }
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    into = static_cast<int32_t>(n);
    return true;
  };
  auto boolean = [&](const char* key, bool& into) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return false;
    into = j[key].get<bool>();
    return true;
  };
  auto number = [&](const char* key, float& into) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return false;
    // The check follows the narrowing because 1e39 is finite as a double but beyond float's range.
    const double d = j[key].get<double>();
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    into = f;
    return true;
  };
  // Stops at the first refused member; the half-filled record is then dropped, and an out-of-range
  // value gives the same message as a wrong type.
  const bool ok = str("deviceId", s.deviceId) && str("source", s.source) && str("campaign", s.campaign) &&
                  str("creative", s.creative) && str("tracker", s.tracker) &&
                  str("externalDeviceId", s.externalDeviceId) && str("sourceAppId", s.sourceAppId) &&
                  number("offlineTime", s.offlineTime) && integer("level", s.level) && integer("stage", s.stage) &&
                  boolean("trackingPopupShown", s.trackingPopupShown) &&
                  boolean("registeredSKAD", s.registeredSKAD) && boolean("noads", s.noads);
  if (!ok) return fail("a member has the wrong type");
  return s;
}
