#include "economy/RewardedVideo.h"

#include "core/ProcessState.h"
#include "publisher/Orvale.h"

namespace {
const ProcessState::Resetter kReset("RewardedVideo's stand-ins", [] {
  RewardedVideo::m_IsReadyStandIn = nullptr;
  RewardedVideo::m_ShowStandIn = nullptr;
});
}  // namespace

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
