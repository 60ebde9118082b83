#include "player/Door.h"

#include "audio/The.h"
#include "customers/AiController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "core/ProcessState.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("Door's events", [] {
  Door::m_OnComingIntoGym.Clear();
  Door::m_OnLeavingGym.Clear();
});
}  // namespace

namespace {
const char* const kCustomerTag = "AI";
}

void Door::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kCustomerTag)) return;
  if (m_PeopleLeaveIndex == 0) {
    if (m_Animator) m_Animator->SetTrigger("Open");
    The::Play3D(&Sounds::doorOpen, GetTransform().Position());
  }
  ++m_PeopleLeaveIndex;
  if (IsLeavingGym(other.Object()))
    m_OnLeavingGym.Invoke();
  else
    m_OnComingIntoGym.Invoke();
}

bool Door::IsLeavingGym(SceneObject& customer) const {
  if (m_IsLeavingGym) return m_IsLeavingGym(customer);
  const AiController* ai = customer.GetComponentInParent<AiController>();
  return ai && ai->ReturnIsleavingGym();
}

void Door::OnTriggerExit(Collider& other) {
  if (!other.CompareTag(kCustomerTag)) return;
  // A customer deactivated inside the door leaves no exit; the count never goes below nobody.
  if (m_PeopleLeaveIndex <= 0) return;
  if (--m_PeopleLeaveIndex > 0) return;
  if (m_Animator) m_Animator->SetTrigger("Close");
  The::Play3D(&Sounds::doorClose, GetTransform().Position());
}
