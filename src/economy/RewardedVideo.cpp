#include "economy/RewardedVideo.h"

#include "publisher/Orvale.h"

bool RewardedVideo::IsReady() {
  if (m_IsReadyStandIn) return m_IsReadyStandIn();
  return Orvale::RewardedAvailable(kPlacement);
}

void RewardedVideo::Show(std::function<void(bool)> onResult) {
  if (m_ShowStandIn) {
    m_ShowStandIn(std::move(onResult));
    return;
  }
  Orvale::ShowRewarded(kPlacement, std::move(onResult));
}
