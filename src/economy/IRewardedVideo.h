#pragma once
// IRewardedVideo: what the money bag asks of a rewarded video advertisement. The builders give the
// bag's objects the publisher's (RewardedVideo::Publisher()); a test passes one of its own.
#include <functional>

class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;
  virtual bool IsReady() = 0;
  // Shows the video; the result comes once, true when the reward was earned.
  virtual void Show(std::function<void(bool)> onResult) = 0;
};
