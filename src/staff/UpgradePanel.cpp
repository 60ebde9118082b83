/*
 * Keeps the order of m_WorkerUpgrades and the order on screen the same: sorting rearranges the
 * vector, then each index becomes a row's height in the holder. ActivatePanel does not sort, so
 * the zone's manager sorts first, and a panel reopened after a camera visit keeps its rows in
 * place. A purchase refreshes the rows through UpdateUpgradeButtons, again without moving them.
 */
#include "staff/UpgradePanel.h"

#include <algorithm>

#include "platform/anim/Tweens.h"
#include "platform/ui/Widgets.h"
#include "staff/WorkerUpgrade.h"

namespace {
constexpr float kFadeTime = 0.25f;
constexpr float kPopTime = 0.5f;
constexpr float kElasticAmplitude = 1, kElasticPeriod = 0.65f;
}  // namespace

void UpgradePanel::ActivatePanel() {
  Object().SetActive(true);
  // Tweens from an earlier opening end before the start values are set, or they would keep writing
  // over the new animation.
  Tweens::Kill(m_UpgradePanel->GetTransform(), true);
  m_UpgradePanel->GetTransform().SetLocalScale(glm::vec3(0));
  Tweens::Kill(*m_Background);
  m_Background->alpha = 0;
  Tweens::Fade(*m_Background, 1, kFadeTime);
  Tweens::Scale(m_UpgradePanel->GetTransform(), glm::vec3(1), kPopTime)->SetEase(Ease::OutElastic, kElasticAmplitude, kElasticPeriod);
  if (SceneObject* holder = UpgradeHolderPanel.Get()) {
    holder->GetTransform().SetLocalPosition(kHolderPosition);
    if (auto* rect = holder->GetComponent<RectTransform>()) rect->anchoredPosition = glm::vec2(kHolderPosition);
  }
  UpdateUpgradeButtons();
}

void UpgradePanel::DiActivatePanel() { Object().SetActive(false); }

void UpgradePanel::OnEnabled() { m_OnClose = m_CloseButton->onClick.Subscribe([this] { DiActivatePanel(); }); }

void UpgradePanel::OnDisabled() { m_OnClose.Reset(); }

void UpgradePanel::UpdateUpgradeButtons() {
  for (auto& row : m_WorkerUpgrades)
    if (WorkerUpgrade* r = row.Get()) r->UpdateTextButtons();
}

void UpgradePanel::UpdateSortingButtonByCost() {
  // Costs of 500, finished and 200 come out as 200, 500, 1000000. The stable sort keeps rows of
  // equal cost from trading places between openings.
  std::stable_sort(m_WorkerUpgrades.begin(), m_WorkerUpgrades.end(), [](const Ref<WorkerUpgrade>& a, const Ref<WorkerUpgrade>& b) {
    // A row gone from the scene sorts last and takes no slot.
    const int ka = a ? a->ReturnButtonCost() : WorkerUpgrade::kFinishedCost + 1;
    const int kb = b ? b->ReturnButtonCost() : WorkerUpgrade::kFinishedCost + 1;
    return ka < kb;
  });
  for (size_t k = 0; k < m_WorkerUpgrades.size(); ++k)
    if (WorkerUpgrade* row = m_WorkerUpgrades[k].Get()) SetSiblingIndex(*row, static_cast<int>(k));
}

int UpgradePanel::ReturnSiblingIndex(const WorkerUpgrade& row) const {
  for (size_t k = 0; k < m_WorkerUpgrades.size(); ++k)
    if (m_WorkerUpgrades[k].Get() == &row) return static_cast<int>(k);
  return -1;
}

// Slot 0 stands at y = 0 and slot 2 at -250 * 2 = -500; x is left as it was.
void UpgradePanel::SetSiblingIndex(WorkerUpgrade& row, int index) {
  // The holder lays its rows out top down by slot: a row's slot is where it stands.
  if (auto* rect = row.GetComponent<RectTransform>()) rect->anchoredPosition.y = -kRowPitch * static_cast<float>(index);
}
