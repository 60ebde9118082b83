#include "economy/RewardPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "economy/MoneyUISpawner.h"
#include "economy/RewardManager.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "core/ProcessState.h"
#include "economy/MovementRequests.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("RewardPanel's and the movement requests' events", [] {
  RewardPanel::OnRewardPaid.Clear();
  MovementRequests::m_Enable.Clear();
  MovementRequests::m_Disable.Clear();
});
}  // namespace

void RewardPanel::OnCreated() {
  m_OnWatch = m_WatchButton->onClick.Subscribe([this] { BagRewardButton(); });
  m_OnClose = m_CloseButton->onClick.Subscribe([this] { DiActivatePanel(); });
}

void RewardPanel::SetMoneyReward(int moneyRewad) {
  m_MoneyReward = moneyRewad;
  m_RewardText->text = "+" + std::to_string(moneyRewad);
}

bool RewardPanel::IsOpen() const { return m_Panel ? m_Panel->ActiveSelf() : Object().ActiveSelf(); }

void RewardPanel::ActivatePanel() {
  PanelObject().SetActive(true);
  m_FloatingJoystick->SetEnabled(false);
  Transform& window = m_UpgradePanel->GetTransform();
  Tweens::Kill(window);
  window.SetLocalScale(glm::vec3(0));
  Tweens::Scale(window, glm::vec3(1), 0.5f)->SetEase(Ease::OutElastic, 1, 0.65f);
  Tweens::Kill(*m_Background);
  m_Background->alpha = 0;
  Tweens::Fade(*m_Background, 1, 0.25f);
  Transform& button = m_FreeButton->GetTransform();
  button.SetLocalScale(glm::vec3(0));
  Tweens::Scale(button, glm::vec3(1), 0.4f)->SetEase(Ease::OutBack)->SetDelay(0.2f);
}

void RewardPanel::DiActivatePanel() {
  PanelObject().SetActive(false);
  m_FloatingJoystick->SetEnabled(true);
}

void RewardPanel::BagRewardButton() {
  // Only the open window offers the bag: a press that comes after the bag was paid (the window
  // closed with it) must not start a second video for the same bag.
  if (!IsOpen() || !m_RewardedVideo->IsReady()) return;
  Ref<RewardPanel> self = this;
  // The reward is paid once, however often the video layer answers.
  auto answered = std::make_shared<bool>(false);
  m_RewardedVideo->Show([self, answered](bool earned) {
    if (!earned || *answered || !self) return;
    *answered = true;
    self->Paid();
  });
}

void RewardPanel::Paid() {
  Transform* bagAt = m_RewardManager->ReturnRewardPosition();
  const glm::vec3 bag = bagAt ? bagAt->Position() : glm::vec3(0);
  DiActivatePanel();
  m_RewardManager->DiactivateReward();
  m_SaveProgression->AddMoney(m_MoneyReward);
  OnRewardPaid.Invoke(m_MoneyReward);
  const int share = m_MoneyReward / kShowerIcons;
  int unshown = m_MoneyReward;
  for (int k = 0; k < kShowerIcons; ++k) {
    const int value = std::min(share, unshown);
    const float delay = 0.005f * static_cast<float>(k);
    if (m_SpawnMoneyUI)
      m_SpawnMoneyUI(bag, value, delay);
    else if (bagAt)
      m_MoneyUISpawner->SpawnMoneyUI(*bagAt, value, true, delay, false);
    unshown = std::max(0, unshown - share);
  }
}
