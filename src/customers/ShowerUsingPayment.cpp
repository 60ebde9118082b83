/*
 * An animation event triggers the tip, and its amounts are read from the remote config at that
 * moment, so changed values apply from the next tip on.
 */
#include "customers/ShowerUsingPayment.h"

#include "customers/CostumerTips.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Random.h"
#include "publisher/Orvale.h"

void ShowerUsingPayment::OnCreated() {
  AnimationEvents::Register(*this, "ActivateCostumerTips", [this] { ActivateCostumerTips(); });
}

void ShowerUsingPayment::ActivateCostumerTips() {
  CostumerTips* tips = m_CostumerTips.Get();
  const RemoteGameConfig& c = Orvale::remoteConfig;
  // An even draw picks one of the two configured counts, never a number between them.
  const int count = Random::Value() > 0.5f ? c.CostumerShowerMinMoneySpawnIndex : c.CostumerShowerMaxMoneySpawnIndex;
  tips->ClientPay(c.CostumerShowerMinTips, c.CostumerShowerMaxTips, count, true);
}
