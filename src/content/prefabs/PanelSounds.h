#pragma once
// PanelSounds: the soft pops a panel makes when it opens and closes, made here from a few sine
// partials so the game ships no sample files for them.
#include <memory>

class SoundEffect;

namespace PanelSounds {
// A new effect on each call (an effect keeps its last play time, which belongs to one run); the
// clips are made once.
std::shared_ptr<SoundEffect> Open();
std::shared_ptr<SoundEffect> Close();
}  // namespace PanelSounds
