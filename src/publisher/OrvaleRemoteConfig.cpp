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
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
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

// Writes the whole text beside the target, flushes it to the disk and renames it over the target,
// so a crash leaves either the old copy or the new one, never half of one.
std::optional<std::string> WriteCrashSafe(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create " + temp + ": " + std::strerror(errno);
  auto fail = [&](const char* what) {
    const std::string message = std::string(what) + " " + temp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return message;
  };
  // An existing file of that name keeps its mode; ours is for this user only.
  if (::fchmod(fd, 0600) != 0) return fail("cannot restrict");
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return "cannot close " + temp + ": " + std::strerror(errno);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string message = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return message;
  }
  // The rename itself reaches the disk with the folder.
  const std::string dir = fs::path(path).parent_path().string();
  if (const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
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
  return "/mobile/configs/" + gameId + "/" + appVersion + "?request_id=" + std::to_string(requestId) +
         "&device_idfa=" + PercentEncode(deviceIdfa) + "&device_id=" + PercentEncode(deviceId);
}

void OrvaleRemoteConfig::Apply(const OrvaleRemoteJSONConfig& document) {
  remoteJsonConfig = document;
  if (document.localization) OrvaleLocalization::Setup(*document.localization);
  if (document.game_config) Orvale::remoteConfig = *document.game_config;
  if (document.game_settings) gameSettings = *document.game_settings;
  if (document.internals) gameInternalSettings = *document.internals;
  if (document.ad_config) adsConfig = *document.ad_config;
  if (document.ad_internals) adsInternalSettings = *document.ad_internals;
  if (document.version) version = *document.version;
}

bool OrvaleRemoteConfig::ApplyText(const std::string& text, Source from, const std::string& refusedPrefix) {
  const OrvaleConfigReading reading = OrvaleConfigReader::Read(text);
  if (!reading.Accepted()) {
    Log::Error(refusedPrefix + reading.RefusalLine());
    return false;
  }
  Apply(*reading.document);
  source = from;
  return true;
}

void OrvaleRemoteConfig::MoveAside(const std::string& path) {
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
  if (!text.empty()) {
    if (ApplyText(text, Source::SavedCopy, "LoadLocalGameConfig Resources exception: ")) return;
    // A saved copy that cannot be used is kept for a look, and the game plays on the built-in one.
    MoveAside(path);
    text.clear();
  }
  if (auto builtIn = DataPaths::ReadTextFile(BuiltInConfigDir() + "/" + name)) text = std::move(*builtIn);
  if (text.empty()) return;
  ApplyText(text, Source::BuiltInCopy, "LoadLocalGameConfig Resources exception: ");
}

void OrvaleRemoteConfig::EmbedConfig(const std::string& jsonString, const std::string& gameId) {
  const std::string appVersion = OrvaleGameIdentity::ApplicationVersion();
  if (!OrvaleGameIdentity::IsGameIdWellFormed(gameId) || !OrvaleGameIdentity::IsVersionWellFormed(appVersion)) {
    Log::Error("Save exception: the game id or version is not of the expected form; nothing is written.");
    return;
  }
  const std::string path = DataPaths::PersistentDataPath() + "/" + ConfigName(gameId, appVersion);
  if (auto error = WriteCrashSafe(path, jsonString)) Log::Error("Save exception: " + *error);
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
      if (ApplyText(answer.body, Source::Download, "Configuration download refused: ")) EmbedConfig(answer.body, gameId);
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
  localCopyLoaded.clear();
  source = Source::Defaults;
  OrvaleLocalization::ResetForNewProcess();
}
