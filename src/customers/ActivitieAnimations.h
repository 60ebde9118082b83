#pragma once
// ActivitieAnimations: a shared table of the animation set each kind of equipment puts on a customer.
#include <memory>
#include <vector>

#include "customers/InteractiveObjectEnum.h"
#include "platform/anim/AnimatorOverrideSet.h"

struct ActivitieAnimations {
  struct Entry {
    InteractiveObjectEnum m_InteractiveObjectEnum = InteractiveObjectEnum::WeightBar_Bench;
    OverrideSetPtr m_OvverideAnimationController;
  };
  // The set of the first entry of the kind, or nullptr.
  OverrideSetPtr Find(InteractiveObjectEnum kind) const {
    for (auto& e : entries)
      if (e.m_InteractiveObjectEnum == kind) return e.m_OvverideAnimationController;
    return nullptr;
  }
  std::vector<Entry> entries;
};
using ActivitieAnimationsPtr = std::shared_ptr<const ActivitieAnimations>;
