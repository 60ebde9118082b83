/*
 * Writes an event record as JSON text, joining the members by hand so that their order stays
 * fixed. Strings are quoted and escaped by nlohmann's dump, while revenue goes through PlainNumber
 * to avoid an exponent.
 */
#include "publisher/OrvaleSendEventJson.h"

#include "platform/data/FloatChars.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include <charconv>

namespace {

// Plain decimal notation (0.0005, not 5e-04), the shortest that reads back to the same value.
std::string PlainNumber(double value) {
  return FloatChars::ShortestFixed(value);
}

}  // namespace

std::string OrvaleSendEventJson::ToJson() const {
  // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing, so one bad string
  // cannot stop an event. A context of {"a":1} comes out as "{\"a\":1}".
  auto q = [](const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  return "{\"level\":" + std::to_string(level) + ",\"stage\":" + std::to_string(stage) + ",\"context\":" + q(context) +
         ",\"app_ver\":" + q(app_ver) + ",\"device\":" + q(device) + ",\"device_id\":" + q(device_id) +
         ",\"device_idfa\":" + q(device_idfa) + ",\"device_os\":" + q(device_os) + ",\"source\":" + q(source) +
         ",\"campaign\":" + q(campaign) + ",\"creative\":" + q(creative) + ",\"tracker\":" + q(tracker) +
         ",\"external_device_id\":" + q(external_device_id) + ",\"source_app_id\":" + q(source_app_id) +
         ",\"placement\":" + q(placement) + ",\"ad_network\":" + q(ad_network) +
         ",\"network_placement_id\":" + q(network_placement_id) +
         ",\"revenue\":" + PlainNumber(revenue) +
         ",\"batch_mode\":" + (batch_mode ? "true" : "false") + "}";
}
