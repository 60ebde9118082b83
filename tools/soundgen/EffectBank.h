#pragma once
// EffectBank: the game's short sounds, one per slot of the sound bank, each made from the synth.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

class EffectBank {
 public:
  struct Effect {
    std::string slot;        // the sound bank slot it fills
    std::string description;
    std::function<Synth()> make;
  };
  static const std::vector<Effect>& All();
};
