#pragma once
// MusicSwitcher: starts and stops the game's music as a whole.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AudioMixer;
class DynamicMusicSystem;

class MusicSwitcher : public Component {
 public:
  ~MusicSwitcher() override;
  void StartPlayback();
  void StopAndFadeOut();

  Ref<DynamicMusicSystem> MusicSystem;
  AudioMixer* mixer = nullptr;

  template <class V>
  void Visit(V& v) {
    v("MusicSystem", MusicSystem);
    v("mixer", mixer);
  }
};
