/*
 * Swaps the animator's override set by equipment kind; without a table nothing changes.
 */
#include "customers/Activities.h"

#include "platform/anim/Animator.h"

void Activities::OverrideAnimations(InteractiveObjectEnum kind) {
  if (!m_ActivitieAnimations) return;
  if (OverrideSetPtr set = m_ActivitieAnimations->Find(kind)) m_Animator->SetOverrideSet(std::move(set));
}
