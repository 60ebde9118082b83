#pragma once
// The records the ad mediation SDK hands the game with its notices: what was loaded or shown, by
// which mediated network, for how much, and how each network of the waterfall answered the load.
#include <string>
#include <vector>

enum class AdFormat { Banner, Interstitial, Rewarded };

// One mediated network's answer to a load.
struct AdNetworkResponse {
  std::string networkName;
  std::string adLoadState;  // "AdLoaded", "FailedToLoad" or "AdLoadNotAttempted"
  long latencyMillis = 0;
  bool hasError = false;
  std::string errorCode;  // "NoFill", "NetworkTimeout", ... ("" without an error)
  std::string errorMessage;
};

struct AdWaterfallInfo {
  std::string name;
  long latencyMillis = 0;
  std::vector<AdNetworkResponse> networkResponses;
};

// What a notice about one advertisement carries.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string networkPlacement;
  std::string creativeIdentifier;
  std::string placement;
  double revenue = 0;  // -1 when the network did not tell
  bool personalised = false;
  AdWaterfallInfo waterfallInfo;
};

// What a load or display failure carries.
struct AdErrorInfo {
  std::string code;  // "NoFill", "DisplayFailed", ...
  std::string message;
  AdWaterfallInfo waterfallInfo;
  // The error's text form, as the SDK writes it into logs and reports.
  std::string ToText() const { return "AdError{code=" + code + ", message=" + message + "}"; }
};

struct MediatedNetworkInfo {
  std::string name, adapterVersion, sdkVersion;
};

// Whether the consent dialog applies to this player, as the SDK works it out at initialisation.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
