#pragma once
// AnimationSound: the target of animation events that play a sound, flat or at this object's place.
// Clips call "Sfx", "PlaySoundEffect", "Sfx3D" and "PlaySoundEffect3D"; the event's text names the
// effect: empty or "footstepSound" for this component's footstep, otherwise a slot of the sound bank
// ("doorOpen", "smokePuff", ...). A name that matches nothing plays nothing.
#include <memory>
#include <string>

#include "audio/SoundEffect.h"
#include "platform/core/Component.h"

class AnimationSound : public Component {
 public:
  void Sfx(const std::shared_ptr<SoundEffect>& effect);
  void PlaySoundEffect(const std::shared_ptr<SoundEffect>& effect);
  void Sfx3D(const std::shared_ptr<SoundEffect>& effect);
  void PlaySoundEffect3D(const std::shared_ptr<SoundEffect>& effect);

  // The effect an animation event names, or null.
  std::shared_ptr<SoundEffect> EffectNamed(const std::string& name) const;

  std::shared_ptr<SoundEffect> footstepSound;  // kept for the clips' events

  template <class V>
  void Visit(V& v) {
    v("footstepSound", footstepSound);
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};
