/*
 * Called once a frame, it sets the fast loop speed and adds up frame time until the stay limit is
 * reached, which the following call reports.
 */
#include "customers/ShowerActivitie.h"

#include "customers/InteractiveEnvironment.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace {
constexpr float kShowerLoopSpeed = 5;
}

bool ShowerActivitie::IsTimePassedInShower(InteractiveEnvironment& shower) {
  LoopSpeed(shower, kShowerLoopSpeed);
  if (m_TimePassed >= m_MaxStayingInShowerTime) return true;
  m_TimePassed += Time::DeltaTime();
  return false;
}

// The fast speed is still set when the stay is over, so the caller has to ask for normal speed
// here.
void ShowerActivitie::ResetAnimationSpeed(InteractiveEnvironment& shower) { LoopSpeed(shower, 1); }

void ShowerActivitie::LoopSpeed(InteractiveEnvironment& shower, float value) {
  m_Animator->SetFloat("LoopSpeed", value);
  if (Animator* a = shower.ReturnAnimator()) a->SetFloat("LoopSpeed", value);
}
