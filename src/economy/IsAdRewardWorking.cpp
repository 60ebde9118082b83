#include "economy/IsAdRewardWorking.h"

#include "economy/RewardedVideo.h"
#include "platform/ui/Widgets.h"

void IsAdRewardWorking::OnFrame() {
  const bool ready = RewardedVideo::IsReady();
  if (m_Image) m_Image->color = ready ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
  if (m_text) m_text->text = ready ? "VIDEO AD LOADED" : "VIDEO AD NOT LOADED";
}
