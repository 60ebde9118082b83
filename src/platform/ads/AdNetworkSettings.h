#pragma once
// AdNetworkSettings: how the simulated ad network behaves. Read from a settings file (JSON) or
// set by tests and tools; a named behaviour ("normal", "no fill", "slow fill", "display fails")
// is a shortcut for the usual cases.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

struct SimulatedNetwork {
  MediatedNetworkInfo info;
  double fillRate = 0.5;  // chance that this network fills one load
  double revenue = 0.01;  // paid per display, in dollars; -1: the network does not tell
};

struct AdNetworkSettings {
  // The mediation key; checked for its form at initialisation, never written anywhere.
  std::string sdkKey;
  uint64_t seed = 1;
  // Every network's own fill rate is multiplied by this (0 = no fill at all).
  double fillScale = 1.0;
  long latencyMinMillis = 300, latencyMaxMillis = 1200;  // per network response
  bool displayFails = false;
  // Desktop players are treated as players whom the consent question applies to.
  ConsentDialogState consentDialog = ConsentDialogState::Applies;
  // How long a full-screen ad plays (seconds of real time) and when its close button comes.
  double rewardedSeconds = 30, interstitialSeconds = 15, interstitialCloseAfter = 5;
  double bannerRefreshSeconds = 30;  // a banner pays again after this long on screen
  double nonPersonalisedShare = 0.4;  // what a non-personalised display earns of a personalised one
  std::vector<SimulatedNetwork> networks = DefaultNetworks();

  static std::vector<SimulatedNetwork> DefaultNetworks();
  // Applies a named behaviour; false for an unknown name.
  bool ApplyBehaviour(const std::string& name);
  // Reads a settings document over the defaults. On a bad document: nullopt and `error` says why.
  static std::optional<AdNetworkSettings> FromJsonText(const std::string& text, std::string& error);
  // The settings of this run: the file named by PUMPED_AD_NETWORK (or assets/publisher/AdNetwork.json),
  // the key from PUMPED_ADS_SDK_KEY when set, the behaviour from PUMPED_AD_BEHAVIOUR when set.
  // On a bad file or an unknown behaviour `error` says what, in one line, and the rest applies.
  static AdNetworkSettings FromEnvironment(std::string& error);
  static bool IsWellFormedKey(const std::string& key);
};
