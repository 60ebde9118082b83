#pragma once
// OrvaleRemoteConfig: the configuration document's records and the routine that brings them in
// (local copy first, then the maker's backend). The facade's start-up starts RemoteConfigRoutine and
// waits until `initialized` is set; the advertisement layer and the facade read the records below.
//
// In this build the routine applies nothing yet and finishes at once, so every value is its default.
#include <cstdint>
#include <string>

#include "platform/core/Routine.h"

// Service identifiers.
struct OrvaleGameSettings {
  std::string facebook_id, facebook_name, ga_key, ga_secret, admob_id, adjust_id, adjust_level_end_token;
  int32_t adjust_level_end = -1;
};

// Feature switches.
struct OrvaleGameInternals {
  bool gdpr_enabled = false;
  bool offline_time_enabled = false;
  bool banner_enabled = true;
  bool interstitial_enabled = true;
  bool rewarded_enabled = true;
};

// Advertisement mode: with test_ads the facade does not start the advertisement layer.
struct OrvaleAdsConfig {
  bool test_ads = false;
};

// Ad unit identifiers of the three formats.
struct OrvaleAdsInternals {
  std::string banner_id, interstitial_id, rewarded_id;
};

class OrvaleRemoteConfig {
 public:
  // The configuration routine, run on the facade's component; sets `initialized` when done.
  static Routine RemoteConfigRoutine();

  static inline OrvaleGameSettings gameSettings{};
  static inline OrvaleGameInternals gameInternalSettings{};
  static inline OrvaleAdsConfig adsConfig{};
  static inline OrvaleAdsInternals adsInternalSettings{};
  static inline std::string version;
  static inline bool initialized = false;

  // Back to the state of a fresh process.
  static void ResetForNewProcess();
};
