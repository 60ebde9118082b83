/*
 * Plays the set effects in list order, passing the group's volume as multiplier; each effect still
 * applies its own delay and limits.
 */
#include "audio/SoundGroup.h"

void SoundGroup::Play() {
  for (auto& effect : soundEffects)
    if (effect) effect->Play(volume);
}

void SoundGroup::Play3D(const glm::vec3& position) {
  for (auto& effect : soundEffects)
    if (effect) effect->Play3D(position, volume);
}
