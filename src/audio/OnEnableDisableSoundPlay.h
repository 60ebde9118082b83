#pragma once
// OnEnableDisableSoundPlay: plays a sound when its object is shown and another when it is hidden.
#include <memory>

#include "audio/SoundEffect.h"
#include "platform/core/Component.h"

class OnEnableDisableSoundPlay : public Component {
 public:
  std::shared_ptr<SoundEffect> onEnableSound;
  std::shared_ptr<SoundEffect> onDisableSound;

  template <class V>
  void Visit(V& v) {
    v("onEnableSound", onEnableSound);
    v("onDisableSound", onDisableSound);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
