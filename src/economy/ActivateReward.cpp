/*
 * Turns trigger events with the bag into its offer: entering stores the Reward and whether the
 * player stands still, staying opens the panel, and leaving closes it.
 */
#include "economy/ActivateReward.h"

#include "economy/Reward.h"
#include "platform/physics/Collider.h"

namespace {
const char* const kBagTag = "Reward";
}

void ActivateReward::OnStart() {
  if (!m_Mover) m_Mover = Object().GetComponentInParent<IPlayerMover>();
}

void ActivateReward::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kBagTag)) return;
  m_Reward = other.Object().GetComponentInParent<Reward>();
  m_WaitForAStep = m_Mover && m_Mover->IsStandingStill();
}

void ActivateReward::OnTriggerStay(Collider& other) {
  if (!other.CompareTag(kBagTag) || !m_Reward) return;
  const bool standing = m_Mover && m_Mover->IsStandingStill();
  if (m_WaitForAStep) {
    // The first stay event with the player moving clears the flag but returns too, so opening
    // takes a later event with the player still.
    m_WaitForAStep = standing;
    return;
  }
  if (standing && m_RewardedVideo->IsReady()) m_Reward->OpenRewardPanel();
}

void ActivateReward::OnTriggerExit(Collider& other) {
  if (!other.CompareTag(kBagTag)) return;
  m_WaitForAStep = false;
  if (m_Reward) m_Reward->CloseRewardPanel();
}
