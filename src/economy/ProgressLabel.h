#pragma once
// ProgressLabel: one entry of the gym's growth order: a spot, and the spots bought before it.
#include <vector>

#include "platform/core/Ref.h"

class PurchareArea;

struct ProgressLabel {
  Ref<PurchareArea> m_UnlockPurchareArea;
  std::vector<Ref<PurchareArea>> m_NeedToBeUnlocked;
};
