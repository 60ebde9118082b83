/*
 * Asks the video for its readiness every frame and shows it in green or red with localized text.
 */
#include "economy/IsAdRewardWorking.h"

#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

void IsAdRewardWorking::OnFrame() {
  const bool ready = m_RewardedVideo->IsReady();
  m_Image->color = ready ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
  m_text->text = Orvale::GetLocalizedText(ready ? "reward.ad_loaded" : "reward.ad_not_loaded");
}
