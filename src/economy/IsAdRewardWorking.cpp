#include "economy/IsAdRewardWorking.h"

#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

void IsAdRewardWorking::OnFrame() {
  const bool ready = m_RewardedVideo->IsReady();
  // The card's own green and red, not a signal lamp's.
  m_Image->color = ready ? glm::vec4(0.3f, 0.78f, 0.45f, 1) : glm::vec4(0.94f, 0.4f, 0.36f, 1);
  m_text->text = Orvale::GetLocalizedText(ready ? "reward.ad_loaded" : "reward.ad_not_loaded");
}
