#include "publisher/OrvaleRemoteConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/core/RandomMapping.h"

#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/data/PreferenceStore.h"
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleFileWriter.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLocalization.h"

#ifndef PUMPED_BUILT_IN_CONFIG_DIR
#define PUMPED_BUILT_IN_CONFIG_DIR "assets/config"
#endif

namespace fs = std::filesystem;

namespace {
std::string PercentEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up positive, as the table index below needs: 0xC3
  // becomes "%C3".
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string OrvaleRemoteConfig::ConfigName(const std::string& gameId, const std::string& version) {
  return "GameConfig_" + gameId + "_" + version;
}

std::string OrvaleRemoteConfig::BuiltInConfigDir() {
  if (const char* env = std::getenv("PUMPED_CONFIG_DIR"); env && *env) return env;
  return PUMPED_BUILT_IN_CONFIG_DIR;
}

const char* OrvaleRemoteConfig::SourceName(Source s) {
  switch (s) {
    case Source::Download: return "download";
    case Source::SavedCopy: return "saved copy";
    case Source::BuiltInCopy: return "built-in copy";
    // Leaves the switch for the shared return below, which also gives every path a result.
    case Source::Defaults: break;
  }
  return "defaults";
}

uint32_t OrvaleRemoteConfig::NewRequestId() {
  static std::mt19937 engine{std::random_device{}()};
  return uint32_t(RandomMapping::Between(engine, int64_t(100000000), int64_t(899999999)));
}

std::string OrvaleRemoteConfig::RequestTarget(const std::string& gameId, const std::string& appVersion,
                                              uint32_t requestId, const std::string& deviceIdfa,
                                              const std::string& deviceId) {
  // The game id and version enter the path unencoded, so the caller must check their form first,
  // as RemoteConfigRoutine does.
  return "/mobile/configs/" + gameId + "/" + appVersion + "?request_id=" + std::to_string(requestId) +
         "&device_idfa=" + PercentEncode(deviceIdfa) + "&device_id=" + PercentEncode(deviceId);
}

OrvaleRemoteJSONConfig OrvaleRemoteConfig::Merge(OrvaleRemoteJSONConfig base, const OrvaleRemoteJSONConfig& over) {
  if (over.game_config) base.game_config = over.game_config;
  if (over.game_settings) base.game_settings = over.game_settings;
  if (over.internals) base.internals = over.internals;
  if (over.ad_config) base.ad_config = over.ad_config;
  if (over.ad_internals) base.ad_internals = over.ad_internals;
  if (over.localization) base.localization = over.localization;
  if (over.version) base.version = over.version;
  return base;
}

OrvaleRemoteJSONConfig OrvaleRemoteConfig::InUseDocument() {
  OrvaleRemoteJSONConfig d = remoteJsonConfig;
  d.game_config = Orvale::remoteConfig;
  d.game_settings = gameSettings;
  d.internals = gameInternalSettings;
  d.ad_config = adsConfig;
  d.ad_internals = adsInternalSettings;
  if (!version.empty()) d.version = version;
  return d;
}

void OrvaleRemoteConfig::Apply(const OrvaleRemoteJSONConfig& document) {
  // What is in use: every document applied so far, the later ones over the earlier.
  remoteJsonConfig = Merge(std::move(remoteJsonConfig), document);
  if (document.localization) OrvaleLocalization::Setup(*document.localization);
  if (document.game_config) Orvale::remoteConfig = *document.game_config;
  if (document.game_settings) gameSettings = *document.game_settings;
  if (document.internals) gameInternalSettings = *document.internals;
  if (document.ad_config) adsConfig = *document.ad_config;
  if (document.ad_internals) adsInternalSettings = *document.ad_internals;
  if (document.version) version = *document.version;
}

std::optional<OrvaleRemoteJSONConfig> OrvaleRemoteConfig::ReadText(const std::string& text,
                                                                   const std::string& refusedPrefix) {
  OrvaleConfigReading reading = OrvaleConfigReader::Read(text);
  if (!reading.Accepted()) {
    Log::Error(refusedPrefix + reading.RefusalLine());
    return std::nullopt;
  }
  return std::move(reading.document);
}

bool OrvaleRemoteConfig::ApplyText(const std::string& text, Source from, const std::string& refusedPrefix) {
  auto document = ReadText(text, refusedPrefix);
  if (!document) return false;
  Apply(*document);
  source = from;
  return true;
}

void OrvaleRemoteConfig::MoveAside(const std::string& path) {
  // The file is the holder's to move, when another copy of the game holds the data folder.
  if (PreferenceStore::Current().InUseElsewhere()) return;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string aside = path + ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    Log::Error("The refused saved configuration copy could not be moved aside: " + ec.message());
  else
    Log::Warning("The refused saved configuration copy was moved aside to " + aside + "; the built-in copy is tried.");
}

void OrvaleRemoteConfig::LoadLocalGameConfig(const std::string& gameId, const std::string& appVersion) {
  localCopyLoaded = ConfigName(gameId, appVersion);
  if (!OrvaleGameIdentity::IsGameIdWellFormed(gameId) || !OrvaleGameIdentity::IsVersionWellFormed(appVersion)) {
    Log::Error("LoadLocalGameConfig exception: the game id or version is not of the expected form; no copy is read.");
    return;
  }
  const std::string name = ConfigName(gameId, appVersion);
  const std::string path = DataPaths::PersistentDataPath() + "/" + name;
  std::string text;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    if (auto saved = DataPaths::ReadTextFile(path))
      text = std::move(*saved);
    else
      Log::Error("LoadLocalGameConfig exception: " + path + " cannot be read");
  }
  std::optional<OrvaleRemoteJSONConfig> saved;
  if (!text.empty()) {
    saved = ReadText(text, "LoadLocalGameConfig Resources exception: ");
    // A saved copy that cannot be used is kept for a look, and the game plays on the built-in one.
    if (!saved) MoveAside(path);
  }
  // The saved copy goes over the built-in one: a copy that leaves a record out (one an earlier
  // build saved from a partial download) keeps the built-in texts and tuning for it, not the
  // code's defaults.
  std::optional<OrvaleRemoteJSONConfig> builtIn;
  if (auto builtInText = DataPaths::ReadTextFile(BuiltInConfigDir() + "/" + name); builtInText && !builtInText->empty())
    builtIn = ReadText(*builtInText, "LoadLocalGameConfig Resources exception: ");
  if (saved) {
    Apply(builtIn ? Merge(*builtIn, *saved) : *saved);
    source = Source::SavedCopy;
  } else if (builtIn) {
    Apply(*builtIn);
    source = Source::BuiltInCopy;
  }
}

void OrvaleRemoteConfig::EmbedConfig(const std::string& jsonString, const std::string& gameId) {
  const std::string appVersion = OrvaleGameIdentity::ApplicationVersion();
  if (!OrvaleGameIdentity::IsGameIdWellFormed(gameId) || !OrvaleGameIdentity::IsVersionWellFormed(appVersion)) {
    Log::Error("Save exception: the game id or version is not of the expected form; nothing is written.");
    return;
  }
  // Only the copy of the game that holds the data folder writes there.
  if (!Orvale::filesKept) return;
  const std::string path = DataPaths::PersistentDataPath() + "/" + ConfigName(gameId, appVersion);
  // Crash-safe and readable by this user only (it holds service secrets), written beside the frame
  // loop; a failure is logged as "Save exception: " when the writer reports it.
  OrvaleFileWriter::Write(path, jsonString, 0600);
}

Routine OrvaleRemoteConfig::RemoteConfigRoutine() {
  const std::string gameId = OrvaleGameIdentity::gameId();
  const std::string appVersion = OrvaleGameIdentity::ApplicationVersion();
  // The game session may have applied the local copy already, before its first scene.
  if (localCopyLoaded != ConfigName(gameId, appVersion)) LoadLocalGameConfig(gameId, appVersion);
  std::string backend = OrvaleGameIdentity::BackendUrl();
  while (!backend.empty() && backend.back() == '/') backend.pop_back();
  if (!backend.empty() && OrvaleGameIdentity::IsGameIdWellFormed(gameId) &&
      OrvaleGameIdentity::IsVersionWellFormed(appVersion)) {
    const std::string url =
        backend + RequestTarget(gameId, appVersion, NewRequestId(), Orvale::deviceIDFA, Orvale::deviceId);
    auto call = Http::Get(url, {{"Authorization", "Bearer " + Orvale::AppToken()}}, requestTimeoutSeconds);
    co_await WaitFor(call);
    const HttpResponse& answer = call->Response();
    if (answer.networkError) {
      Log::Info("Error: " + answer.error);
    } else if (answer.status == 200) {
      // A body the game refuses is treated like any answer other than 200: the local values stay
      // and nothing is saved.
      // What is saved is what is now in use: the download over the local values. A download that
      // leaves records out must not make the next start, without a backend, fall back to the
      // code's defaults for them.
      if (ApplyText(answer.body, Source::Download, "Configuration download refused: "))
        EmbedConfig(OrvaleConfigReader::Write(InUseDocument()), gameId);
    }
  }
  initialized = true;
}

void OrvaleRemoteConfig::ResetForNewProcess() {
  remoteJsonConfig = {};
  gameSettings = {};
  gameInternalSettings = {};
  adsConfig = {};
  adsInternalSettings = {};
  version.clear();
  initialized = false;
  // With the name forgotten, the next RemoteConfigRoutine reads the local copy again.
  localCopyLoaded.clear();
  source = Source::Defaults;
  OrvaleLocalization::ResetForNewProcess();
}
