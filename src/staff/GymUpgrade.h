#pragma once
// GymUpgrade: on the player's character; walking into the office's upgrade zone opens the upgrade
// panel and walking out closes it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GymUpgradeManager;

class GymUpgrade : public Component {
 public:
  template <class V>
  void Visit(V&) {}

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Ref<GymUpgradeManager> m_GymUpgradeManager;
};
