#pragma once
// The game's own texts in English, as a run on an English device has them once the built-in
// configuration copy is applied.
#include "platform/data/DataPaths.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"

inline void UseBuiltInTexts() {
  OrvaleLocalization::SetDeviceLocale("en_US.UTF-8");
  const std::string name = OrvaleRemoteConfig::ConfigName(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  const auto text = DataPaths::ReadTextFile(OrvaleRemoteConfig::BuiltInConfigDir() + "/" + name);
  if (!text) return;
  const OrvaleConfigReading reading = OrvaleConfigReader::Read(*text);
  if (reading.document && reading.document->localization) OrvaleLocalization::Setup(*reading.document->localization);
}
