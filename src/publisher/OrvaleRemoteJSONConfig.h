#pragma once
// OrvaleRemoteJSONConfig: one configuration document as read. A record the document leaves out is
// empty here; applying the document then keeps the record in use (see OrvaleRemoteConfig::Apply).
#include <optional>
#include <string>
#include <vector>

#include "publisher/LocalizationData.h"
#include "publisher/OrvaleConfigRecords.h"
#include "publisher/RemoteGameConfig.h"

struct OrvaleRemoteJSONConfig {
  std::optional<RemoteGameConfig> game_config;
  std::optional<OrvaleGameSettings> game_settings;
  std::optional<OrvaleGameInternals> internals;
  std::optional<OrvaleAdsConfig> ad_config;
  std::optional<OrvaleAdsInternals> ad_internals;
  std::optional<std::vector<LocalizationData>> localization;
  std::optional<std::string> version;
};
