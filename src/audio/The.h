#pragma once
// The: where game code finds the sound bank and the music switcher, published by the audio manager.
// Play, Play3D and StopAll take a slot of the bank and do nothing while the bank or the slot is
// empty, so a caller writes one line:  The::Play3D(&Sounds::doorOpen, doorPosition);
#include <memory>

#include <glm/glm.hpp>

#include "audio/Sounds.h"

class MusicSwitcher;

using SoundBankSlot = Sounds::Slot Sounds::*;

struct The {
  static inline std::shared_ptr<::Sounds> Sounds;
  static inline ::MusicSwitcher* Switcher = nullptr;

  static void Play(SoundBankSlot slot) {
    if (Sounds) ::Sounds::Play((*Sounds).*slot);
  }
  static void Play3D(SoundBankSlot slot, const glm::vec3& position) {
    if (Sounds) ::Sounds::Play3D((*Sounds).*slot, position);
  }
  static void StopAll(SoundBankSlot slot) {
    if (Sounds && (*Sounds).*slot) ((*Sounds).*slot)->StopAll();
  }
};
