#pragma once
// GymUpgradeManager: the office's upgrade zone — the sign over it, and the panel it opens while the
// player stands in it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UpgradePanel;

class GymUpgradeManager : public Component {
 public:
  void OpenUpgradePanel();
  void CloseUpgradePanel();

  Ref<UpgradePanel> m_UpgradePanel;
  Ref<SceneObject> m_UpgradeText;

  template <class V>
  void Visit(V& v) {
    v("m_UpgradePanel", m_UpgradePanel, kHandedOut);  // the level's, or the scene's builder's
    v("m_UpgradeText", m_UpgradeText, kRequired);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;
};
