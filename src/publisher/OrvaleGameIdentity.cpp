#include "publisher/OrvaleGameIdentity.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Application.h"

#ifndef PUMPED_GAME_ID
#define PUMPED_GAME_ID "a3f19c0d7be24e6d8c15f0a9b7d2e4c6"
#endif
#ifndef PUMPED_BACKEND_URL
#define PUMPED_BACKEND_URL ""
#endif

namespace {
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}
std::string& GameId() {
  static std::string id = FromEnvironment("PUMPED_PUBLISHER_GAME_ID", PUMPED_GAME_ID);
  return id;
}
std::string& Backend() {
  static std::string url = FromEnvironment("PUMPED_PUBLISHER_BACKEND", PUMPED_BACKEND_URL);
  return url;
}
std::optional<std::string>& VersionOverride() {
  static std::optional<std::string> version;
  return version;
}
}  // namespace

const std::string& OrvaleGameIdentity::gameId() { return GameId(); }
void OrvaleGameIdentity::SetGameId(std::string id) {
  GameId() = id.empty() ? FromEnvironment("PUMPED_PUBLISHER_GAME_ID", PUMPED_GAME_ID) : std::move(id);
}

std::string OrvaleGameIdentity::ApplicationVersion() {
  return VersionOverride() ? *VersionOverride() : std::string(Application::version);
}
void OrvaleGameIdentity::SetApplicationVersion(std::string version) {
  if (version.empty())
    VersionOverride().reset();
  else
    VersionOverride() = std::move(version);
}

const std::string& OrvaleGameIdentity::BackendUrl() { return Backend(); }
void OrvaleGameIdentity::SetBackendUrl(std::string url) { Backend() = std::move(url); }

bool OrvaleGameIdentity::IsGameIdWellFormed(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool OrvaleGameIdentity::IsVersionWellFormed(std::string_view version) {
  if (version.empty() || version.size() > 32 || version[0] == '.') return false;
  for (char c : version) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}
