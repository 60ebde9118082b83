#pragma once
// UiPanelSounds: on a panel — muffles the interface group while the panel is shown and plays its
// open and close sounds.
#include <memory>

#include "audio/SoundEffect.h"
#include "platform/core/Component.h"

class UiPanelSounds : public Component {
 public:
  std::shared_ptr<SoundEffect> uiOpenSound;
  std::shared_ptr<SoundEffect> uiCloseSound;

  template <class V>
  void Visit(V& v) {
    v("uiOpenSound", uiOpenSound);
    v("uiCloseSound", uiCloseSound);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
