#include "audio/AnimationSound.h"

#include "platform/core/Transform.h"

void AnimationSound::Sfx(const std::shared_ptr<SoundEffect>& effect) {
  if (effect) effect->Play(1);
}

void AnimationSound::PlaySoundEffect(const std::shared_ptr<SoundEffect>& effect) { Sfx(effect); }

void AnimationSound::Sfx3D(const std::shared_ptr<SoundEffect>& effect) {
  if (effect) effect->Play3D(GetTransform().Position(), 1);
}

void AnimationSound::PlaySoundEffect3D(const std::shared_ptr<SoundEffect>& effect) { Sfx3D(effect); }
