#pragma once
// The: where game code finds the sound bank and the music switcher, published by the audio manager.
#include <memory>

class Sounds;
class MusicSwitcher;

struct The {
  static inline std::shared_ptr<::Sounds> Sounds;
  static inline ::MusicSwitcher* Switcher = nullptr;
};
