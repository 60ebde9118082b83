#include "staff/FixingArea.h"

#include "audio/The.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/InteractiveEnvironment.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "staff/FixLabel.h"
#include "core/ProcessState.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("FixingArea's events", [] {
  FixingArea::m_OnActivateObject.Clear();
  FixingArea::m_OnDisableObject.Clear();
});
}  // namespace

void FixingArea::OnCreated() {
  m_Label = m_LabelManager->ReturnLabel(m_LabelEnum);
  if (Label* label = m_Label.Get()) {
    label->GetTransform().SetPosition(m_LabelPosition->GetTransform().Position());
    m_CostumerServiceTimer = label->GetComponent<CostumerServiceTimer>();
    m_FixLabel = label->GetComponent<FixLabel>();
    if (!m_FixLabel) m_FixLabel = label->Object().GetComponentInChildren<FixLabel>(true);
  }
  // The first breakdown brings the label up here; it shows the broken icon as every later one does.
  ShowBrokenIcon(true);
}

void FixingArea::ActivateFixingArea() {
  // A spot already waiting for its repair is not raised (nor registered) a second time.
  if (m_Broken && Object().ActiveInHierarchy()) return;
  m_Broken = true;
  if (m_CostumerServiceTimer) {
    ShowLabel(true);
    ShowBrokenIcon(true);
  }
  m_ActivateFixArea.Invoke();
  m_OnActivateObject.Invoke(*this);
  Object().SetActive(true);
  The::Play3D(&Sounds::somethingIsBroken, GetTransform().Position());
}

void FixingArea::Fix(float fixingSpeed) {
  if (!m_Broken) return;
  if (m_FixTime >= m_MaxFixingTime && !m_IsPlayerFixing) {
    Fixed();
    return;
  }
  ShowBrokenIcon(false);
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get())
    bar->IncreaseTimerFillAmount(m_MaxFixingTime > 0 ? m_FixTime / m_MaxFixingTime : 1);
  m_FixTime += Time::DeltaTime() * fixingSpeed;
}

void FixingArea::Fixed() {
  if (!m_Broken) return;  // the player and the plumber finishing in the same frame repair once
  m_Broken = false;
  m_OnDisableObject.Invoke(*this);
  if (InteractiveEnvironment* e = m_InteractiveEnvironment.Get()) e->ItemUsuable(false);
  ShowBrokenIcon(true);
  ShowLabel(false);
  const glm::vec3 at = GetTransform().Position();
  Object().SetActive(false);
  m_IsPlumberCome = false;
  m_FixTime = 0;
  m_DisableFixArea.Invoke();
  The::Play3D(&Sounds::endFixing, at);
}

SceneObject* FixingArea::ReturnAiPlumberMovePosition() const {
  if (m_AiPlumberMovePositions.empty()) return nullptr;
  return m_AiPlumberMovePositions[static_cast<size_t>(Random::Range(0, static_cast<int>(m_AiPlumberMovePositions.size())))].Get();
}

void FixingArea::ShowLabel(bool shown) {
  if (Label* label = m_Label.Get()) label->Object().SetActive(shown);
}

void FixingArea::ShowBrokenIcon(bool shown) {
  if (FixLabel* icon = m_FixLabel.Get()) {
    if (shown)
      icon->EnableBrokenFixImage();
    else
      icon->DisableBrokenFixImage();
  }
}
