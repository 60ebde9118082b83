/*
 * Remembers the reward whose trigger the player enters and opens its panel from the stay event,
 * once the player stands still and a video is ready. Leaving closes it.
 */
#include "economy/ActivateReward.h"

#include "economy/Reward.h"
#include "platform/physics/Collider.h"

namespace {
const char* const kBagTag = "Reward";
}

void ActivateReward::OnStart() {
  // A mover assigned beforehand wins over the parent search.
  if (!m_Mover) m_Mover = Object().GetComponentInParent<IPlayerMover>();
}

void ActivateReward::OnTriggerEnter(Collider& other) {
  if (other.CompareTag(kBagTag)) m_Reward = other.Object().GetComponentInParent<Reward>();
}

void ActivateReward::OnTriggerStay(Collider& other) {
  if (!other.CompareTag(kBagTag) || !m_Reward) return;
  if (m_Mover && m_Mover->IsStandingStill() && m_RewardedVideo->IsReady()) m_Reward->OpenRewardPanel();
}

void ActivateReward::OnTriggerExit(Collider& other) {
  if (other.CompareTag(kBagTag) && m_Reward) m_Reward->CloseRewardPanel();
}
