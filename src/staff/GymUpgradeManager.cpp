#include "staff/GymUpgradeManager.h"

#include "platform/core/Engine.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

void GymUpgradeManager::OnCreated() {
  m_UpgradeText->SetActive(true);
  // The panel is hidden when the scene starts; a level that does not name it gets the scene's one
  // from the scene's builder.
}

void GymUpgradeManager::OnStart() {
  // The panel's rows read their saved steps only when the panel first opens; a worker owed a
  // paid step is raised now, when the gym opens, not when the player next walks into the office.
  if (!m_UpgradePanel) return;
  for (auto& row : m_UpgradePanel->m_WorkerUpgrades)
    if (WorkerUpgrade* r = row.Get()) r->SettleWithWorker();
}

void GymUpgradeManager::OpenUpgradePanel() {
  if (!m_UpgradePanel) return;
  m_UpgradePanel->UpdateSortingButtonByCost();
  m_UpgradePanel->ActivatePanel();
}

void GymUpgradeManager::CloseUpgradePanel() {
  if (!m_UpgradePanel) return;
  m_UpgradePanel->Object().SetActive(false);
}
