#pragma once
// AttributionRawData: the install attribution as the attribution service reported it, plus how
// many polls it took; the context of the "conversion_data" event.
#include <cstdint>
#include <string>

struct AttributionRawData {
  std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken;
  int32_t tryCount = 0;
  std::string ToJson() const;
};
