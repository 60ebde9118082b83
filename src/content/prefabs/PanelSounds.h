#pragma once
// PanelSounds: the soft pops a panel makes when it opens and closes, made here from a few sine
// partials so the game ships no sample files for them.
#include <memory>

class SoundEffect;

namespace PanelSounds {
// The same two effects for every panel of the run (their play rules are shared).
std::shared_ptr<SoundEffect> Open();
std::shared_ptr<SoundEffect> Close();
}  // namespace PanelSounds
