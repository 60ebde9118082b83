#include "staff/GymUpgradeManager.h"

#include "staff/UpgradePanel.h"

void GymUpgradeManager::OnCreated() {
  if (SceneObject* sign = m_UpgradeText.Get()) sign->SetActive(true);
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
