#pragma once
// OrvaleRemoteConfig: brings the configuration document in and applies it. At start-up the local
// copy applies first (the saved copy of the last good download, else the copy built into the game),
// then the maker's backend is asked for the current document; a good answer replaces the values in
// use, and the values then in use (the download over the local ones) become the new saved copy. The facade's start-up starts RemoteConfigRoutine and waits
// until `initialized` is set; the advertisement layer and the facade read the records below.
//
// Every document is checked whole before any of it is applied (OrvaleConfigReader): a refused
// document changes no value and a refused download is not saved.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Routine.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleConfigRecords.h"
#include "publisher/OrvaleRemoteJSONConfig.h"

class OrvaleRemoteConfig {
 public:
  // Where the values in use came from.
  enum class Source { Defaults, BuiltInCopy, SavedCopy, Download };

  // The configuration routine, run on the facade's component; sets `initialized` when done.
  static Routine RemoteConfigRoutine();
  // Applies the saved copy over the built-in copy (either alone when there is only one).
  static void LoadLocalGameConfig(const std::string& gameId, const std::string& version);
  // Writes the saved copy (crash-safe, readable by this user only: it holds service secrets).
  static void EmbedConfig(const std::string& jsonString, const std::string& gameId);
  // Replaces each record the document carries; records it leaves out stay as they are.
  static void Apply(const OrvaleRemoteJSONConfig& document);
  // `base` with every record `over` carries put in its place.
  static OrvaleRemoteJSONConfig Merge(OrvaleRemoteJSONConfig base, const OrvaleRemoteJSONConfig& over);
  // The values in use as one whole document (what a good download saves).
  static OrvaleRemoteJSONConfig InUseDocument();

  // "GameConfig_" + gameId + "_" + version: the name of both local copies.
  static std::string ConfigName(const std::string& gameId, const std::string& version);
  // The folder of the built-in copies: $PUMPED_CONFIG_DIR, else the one the build installs.
  static std::string BuiltInConfigDir();
  // Path and query of the request to the maker's configuration endpoint; the query values are
  // percent-encoded.
  static std::string RequestTarget(const std::string& gameId, const std::string& version, uint32_t requestId,
                                   const std::string& deviceIdfa, const std::string& deviceId);
  // A request id of nine digits, from 100000000 up to 899999999 (not from the game's seeded
  // randomness, so runs with a seed stay the same).
  static uint32_t NewRequestId();
  static const char* SourceName(Source source);

  static inline OrvaleRemoteJSONConfig remoteJsonConfig{};
  static inline OrvaleGameSettings gameSettings{};
  static inline OrvaleGameInternals gameInternalSettings{};
  static inline OrvaleAdsConfig adsConfig{};
  static inline OrvaleAdsInternals adsInternalSettings{};
  static inline std::string version;
  static inline bool initialized = false;
  static inline Source source = Source::Defaults;
  // The name of the local copy LoadLocalGameConfig last looked for in this process ("" before).
  static inline std::string localCopyLoaded;

  // The request gives up after this long; the local values stay in use.
  static inline double requestTimeoutSeconds = 5;

  // Back to the state of a fresh process.
  static void ResetForNewProcess();

 private:
  // Checks and applies one document; logs `refusedPrefix` + the refusals and returns false when
  // any member is refused.
  static bool ApplyText(const std::string& text, Source from, const std::string& refusedPrefix);
  static std::optional<OrvaleRemoteJSONConfig> ReadText(const std::string& text, const std::string& refusedPrefix);
  static void MoveAside(const std::string& path);
};
