#pragma once
// UpgradePanel: the window of worker rows in the office. It pops in with a bounce over a fading
// backdrop, shows the cheapest next step first, and keeps every row's money state up to date. Its close
// button puts it away while the player still stands in the office; walking out closes it too.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class CanvasGroup;
class WorkerUpgrade;

class UpgradePanel : public Component {
 public:
  // Where the row holder sits when the panel opens (its scroll position).
  static constexpr glm::vec3 kHolderPosition{-3.13f, -310, 0};
  // Height of one row slot in the holder, in reference pixels.
  static constexpr float kRowPitch = 250;

  void ActivatePanel();
  void DiActivatePanel();
  void UpdateUpgradeButtons();
  void UpdateSortingButtonByCost();

  // The rows in the order the holder shows them, top first.
  const std::vector<Ref<WorkerUpgrade>>& ReturnWorkerUpgrades() const { return m_WorkerUpgrades; }
  // The slot the row holds in the holder, or -1 for a row not in this panel.
  int ReturnSiblingIndex(const WorkerUpgrade& row) const;

  std::vector<Ref<WorkerUpgrade>> m_WorkerUpgrades;
  Ref<SceneObject> m_UpgradePanel;
  Ref<CanvasGroup> m_Background;
  Ref<SceneObject> UpgradeHolderPanel;
  Ref<Button> m_CloseButton;

  template <class V>
  void Visit(V& v) {
    v("m_WorkerUpgrades", m_WorkerUpgrades);
    v("m_UpgradePanel", m_UpgradePanel, kRequired);
    v("m_Background", m_Background, kRequired);
    v("UpgradeHolderPanel", UpgradeHolderPanel);
    v("m_CloseButton", m_CloseButton, kRequired);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void SetSiblingIndex(WorkerUpgrade& row, int index);

  Subscription m_OnClose;
};
