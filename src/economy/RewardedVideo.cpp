/*
 * Forwards readiness checks and show requests to Orvale under one shared placement, so both
 * concern the same ad.
 */
#include "economy/RewardedVideo.h"

#include "publisher/Orvale.h"

RewardedVideo& RewardedVideo::Publisher() {
  static RewardedVideo publisher;
  return publisher;
}

bool RewardedVideo::IsReady() { return Orvale::RewardedAvailable(kPlacement); }

void RewardedVideo::Show(std::function<void(bool)> onResult) {
  Orvale::ShowRewarded(kPlacement, std::move(onResult));
}
