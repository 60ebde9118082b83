#include "staff/GymUpgradeManager.h"

#include "platform/core/Engine.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

void GymUpgradeManager::OnCreated() {
  if (SceneObject* sign = m_UpgradeText.Get()) sign->SetActive(true);
  // The panel is hidden when the scene starts; a level that does not name it gets the scene's one
  // from the scene's builder.
}

void GymUpgradeManager::OnStart() {
  // The panel's rows read their saved steps only when the panel first opens; a worker owed a
  // paid step is raised now, when the gym opens, not when the player next walks into the office.
  if (UpgradePanel* panel = m_UpgradePanel.Get())
    for (auto& row : panel->m_WorkerUpgrades)
      if (WorkerUpgrade* r = row.Get()) r->SettleWithWorker();
}

void GymUpgradeManager::OpenUpgradePanel() {
  UpgradePanel* panel = m_UpgradePanel.Get();
  if (!panel) return;
  panel->UpdateSortingButtonByCost();
  panel->ActivatePanel();
}

void GymUpgradeManager::CloseUpgradePanel() {
  if (UpgradePanel* panel = m_UpgradePanel.Get()) panel->Object().SetActive(false);
}
