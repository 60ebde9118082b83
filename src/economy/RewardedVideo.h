#pragma once
// RewardedVideo: the money bag's rewarded video on the publisher services. It holds no state of its
// own: the publisher layer keeps the ads, so one shared instance serves every object.
#include <functional>

#include "economy/IRewardedVideo.h"
#include "publisher/OrvaleConfig.h"

class RewardedVideo : public IRewardedVideo {
 public:
  static constexpr const char* kPlacement = OrvaleConfig::AD_REWARDED_CASH_BAG;

  // The instance the builders inject.
  static RewardedVideo& Publisher();

  bool IsReady() override;
  void Show(std::function<void(bool)> onResult) override;
};
