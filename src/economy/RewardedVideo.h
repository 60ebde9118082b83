#pragma once
// RewardedVideo: the money bag's way to a rewarded video advertisement. It asks the publisher
// services unless a stand-in has been set (tools and tests that play a video of their own).
#include <functional>
#include <string>
#include "publisher/OrvaleConfig.h"

class RewardedVideo {
 public:
  static constexpr const char* kPlacement = OrvaleConfig::AD_REWARDED_CASH_BAG;

  static bool IsReady();
  // Shows the video; the result comes once, true when the reward was earned.
  static void Show(std::function<void(bool)> onResult);

  static inline std::function<bool()> m_IsReadyStandIn;
  static inline std::function<void(std::function<void(bool)>)> m_ShowStandIn;
};
