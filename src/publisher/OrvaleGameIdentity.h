#pragma once
// OrvaleGameIdentity: what names this game and its version at the maker's backend, and where that
// backend is. The game identifier and the version appear in file names and request paths, so both
// are checked for their form before either is used in a path.
#include <string>
#include <string_view>

class OrvaleGameIdentity {
 public:
  // 32 lower-case hexadecimal digits: the publisher settings' identifier (OrvaleConfig::gameId) when
  // there is one, else the build's.
  static std::string gameId();
  // The build's identifier: $PUMPED_PUBLISHER_GAME_ID when set, else the build's PUMPED_GAME_ID.
  static const std::string& BuildGameId();
  static void SetGameId(std::string id);  // stands in for both; "": back to the settings

  // The application's version text as the platform reports it (not the facade's appVersion, which
  // the configuration may replace).
  static std::string ApplicationVersion();
  static void SetApplicationVersion(std::string version);  // "": the platform's again

  // Where the maker's backend lives: the publisher settings' backend (OrvaleConfig::settings), else
  // the build's setting (empty: no backend, nothing is requested).
  static std::string BackendUrl();
  static void SetBackendUrl(std::string url);  // stands in for both; "": back to the settings

  static bool IsGameIdWellFormed(std::string_view id);
  // Letters, digits, '.', '-' and '_', 1 to 32 characters, not starting with '.'.
  static bool IsVersionWellFormed(std::string_view version);
};
