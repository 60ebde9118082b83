/*
 * Answers which game, version and backend the publisher layer speaks for. Each getter tries an
 * override slot first, then its usual sources, on every call, so a change through a setter shows
 * at once. The two form checks stand apart: neither getters nor setters run them.
 */
#include "publisher/OrvaleGameIdentity.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Application.h"
#include "publisher/OrvaleConfig.h"

#ifndef PUMPED_GAME_ID
#define PUMPED_GAME_ID "a3f19c0d7be24e6d8c15f0a9b7d2e4c6"
#endif
#ifndef PUMPED_BACKEND_URL
#define PUMPED_BACKEND_URL ""
#endif

namespace {
// A variable that is set but empty counts as unset.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}
// A static inside a function is built on first use, so code running before main can reach the slot
// too.
std::optional<std::string>& GameIdOverride() {
  static std::optional<std::string> id;
  return id;
}
std::optional<std::string>& BackendOverride() {
  static std::optional<std::string> url;
  return url;
}
std::optional<std::string>& VersionOverride() {
  static std::optional<std::string> version;
  return version;
}
// An empty value clears the slot, which brings the usual sources back.
void Set(std::optional<std::string>& slot, std::string value) {
  if (value.empty())
    slot.reset();
  else
    slot = std::move(value);
}
}  // namespace

const std::string& OrvaleGameIdentity::BuildGameId() {
  // Read once; later changes to the environment have no effect.
  static const std::string id = FromEnvironment("PUMPED_PUBLISHER_GAME_ID", PUMPED_GAME_ID);
  return id;
}

std::string OrvaleGameIdentity::gameId() {
  if (GameIdOverride()) return *GameIdOverride();
  // OrvaleConfig::init already fills in the build's identifier, so this fallback serves calls made
  // before it or after Reset.
  return OrvaleConfig::gameId.empty() ? BuildGameId() : OrvaleConfig::gameId;
}
void OrvaleGameIdentity::SetGameId(std::string id) { Set(GameIdOverride(), std::move(id)); }

std::string OrvaleGameIdentity::ApplicationVersion() {
  return VersionOverride() ? *VersionOverride() : std::string(Application::version);
}
void OrvaleGameIdentity::SetApplicationVersion(std::string version) { Set(VersionOverride(), std::move(version)); }

std::string OrvaleGameIdentity::BackendUrl() {
  if (BackendOverride()) return *BackendOverride();
  if (!OrvaleConfig::settings.backendUrl.empty()) return OrvaleConfig::settings.backendUrl;
  return PUMPED_BACKEND_URL;
}
void OrvaleGameIdentity::SetBackendUrl(std::string url) { Set(BackendOverride(), std::move(url)); }

bool OrvaleGameIdentity::IsGameIdWellFormed(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool OrvaleGameIdentity::IsVersionWellFormed(std::string_view version) {
  // Refusing a leading dot rules out ".." as a path step; "1.2.0" passes.
  if (version.empty() || version.size() > 32 || version[0] == '.') return false;
  for (char c : version) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}
