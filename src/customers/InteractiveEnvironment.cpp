#include "customers/InteractiveEnvironment.h"

#include "customers/AiController.h"
#include "platform/anim/AnimationEvents.h"
#include "core/ProcessState.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("InteractiveEnvironment's events", [] {
  InteractiveEnvironment::OnInteractiveEnvironmentActive.Clear();
  InteractiveEnvironment::OnUsableEnvironment.Clear();
  InteractiveEnvironment::OnNotUsableEnvironment.Clear();
});
}  // namespace

void InteractiveEnvironment::OnCreated() {
  // The equipment's end-of-use animation frees it once its customer has got up.
  AnimationEvents::Register(*this, "EnvironmentUsingFinish", [this] { EnvironmentUsingFinish(); });
}

void InteractiveEnvironment::OnStart() {
  OnInteractiveEnvironmentActive.Invoke(*this);
  if (CountsAsTrainingPlace()) OnNotUsableEnvironment.Invoke();
}

void InteractiveEnvironment::EnvironmentUsingStarts(AiController* customer) {
  m_Aicontroller = customer;
  m_IsUsed = true;
  if (CountsAsTrainingPlace()) OnUsableEnvironment.Invoke();
}

void InteractiveEnvironment::EnvironmentUsingFinish() {
  m_Aicontroller = nullptr;
  m_IsUsed = false;
  if (CountsAsTrainingPlace()) OnNotUsableEnvironment.Invoke();
}

void InteractiveEnvironment::ItemUsuable(bool broken) {
  m_IsItemUnusable = broken;
  if (!CountsAsTrainingPlace()) return;
  if (broken)
    OnUsableEnvironment.Invoke();
  else
    OnNotUsableEnvironment.Invoke();
}
