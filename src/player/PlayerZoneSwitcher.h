#pragma once
// PlayerZoneSwitcher: on the player; the office and the shower room sound different while the
// player stands in them.
#include "platform/core/Component.h"

class PlayerZoneSwitcher : public Component {
 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
