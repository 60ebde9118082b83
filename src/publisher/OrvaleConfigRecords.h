#pragma once
// The publisher layer's records in the configuration document: service identifiers, feature
// switches, advertisement mode and ad unit identifiers. A fresh record holds the values used until a
// document is applied. Each lists its members once, in document order, for the reader and the dumps.
#include <cstdint>
#include <string>

// Service identifiers.
struct OrvaleGameSettings {
  std::string facebook_id, facebook_name, ga_key, ga_secret, admob_id, adjust_id, adjust_level_end_token;
  int32_t adjust_level_end = -1;

  template <class V>
  void Visit(V& v) {
    v("facebook_id", facebook_id);
    v("facebook_name", facebook_name);
    v("ga_key", ga_key);
    v("ga_secret", ga_secret);
    v("admob_id", admob_id);
    v("adjust_id", adjust_id);
    v("adjust_level_end_token", adjust_level_end_token);
    v("adjust_level_end", adjust_level_end);
  }
};

// Feature switches.
struct OrvaleGameInternals {
  bool gdpr_enabled = false;
  bool offline_time_enabled = false;
  bool banner_enabled = true;
  bool interstitial_enabled = true;
  bool rewarded_enabled = true;

  template <class V>
  void Visit(V& v) {
    v("gdpr_enabled", gdpr_enabled);
    v("offline_time_enabled", offline_time_enabled);
    v("banner_enabled", banner_enabled);
    v("interstitial_enabled", interstitial_enabled);
    v("rewarded_enabled", rewarded_enabled);
  }
};

// Advertisement mode: with test_ads the facade does not start the advertisement layer.
struct OrvaleAdsConfig {
  bool test_ads = false;

  template <class V>
  void Visit(V& v) {
    v("test_ads", test_ads);
  }
};

// Ad unit identifiers of the three formats.
struct OrvaleAdsInternals {
  std::string banner_id, interstitial_id, rewarded_id;

  template <class V>
  void Visit(V& v) {
    v("banner_id", banner_id);
    v("interstitial_id", interstitial_id);
    v("rewarded_id", rewarded_id);
  }
};
