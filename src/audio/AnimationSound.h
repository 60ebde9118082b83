#pragma once
// AnimationSound: the target of animation events that play a sound, flat or at this object's place.
#include <memory>

#include "audio/SoundEffect.h"
#include "platform/core/Component.h"

class AnimationSound : public Component {
 public:
  void Sfx(const std::shared_ptr<SoundEffect>& effect);
  void PlaySoundEffect(const std::shared_ptr<SoundEffect>& effect);
  void Sfx3D(const std::shared_ptr<SoundEffect>& effect);
  void PlaySoundEffect3D(const std::shared_ptr<SoundEffect>& effect);

  std::shared_ptr<SoundEffect> footstepSound;  // kept for the clips' events

  template <class V>
  void Visit(V& v) {
    v("footstepSound", footstepSound);
  }
};
