// The simulated ad network's settings file (PUMPED_AD_NETWORK): refused with a reason or read into
// settings within their ranges; nothing else may come out of it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ads/AdNetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto settings = AdNetworkSettings::FromJsonText(text, error);
  if (!settings) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (settings->fillScale < 0 || settings->latencyMaxMillis < settings->latencyMinMillis || settings->rewardedSeconds <= 0)
    std::abort();
  return 0;
}
