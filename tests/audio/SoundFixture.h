#pragma once
// An engine with a headless audio output (rendered when the test asks) and the game's audio objects.
#include <memory>

#include "audio/AudioAssets.h"
#include "audio/AudioManager.h"
#include "audio/SoundEffect.h"
#include "audio/Sounds.h"
#include "audio/The.h"
#include "platform/audio/AudioFixture.h"

class SoundFixture : public AudioFixture {
 protected:
  SoundFixture() {
    // The game's audio objects with an empty bank the test fills, and no music.
    SceneObject& o = AudioAssets::CreateAudioObjects(*scene, AudioAssets::Parts{std::make_shared<Sounds>(), false});
    manager = o.GetComponent<AudioManager>();
    engine.Place(o);
    Seconds(1);  // past the first minimum-delay windows
  }
  ~SoundFixture() override {
    The::Sounds.reset();
    audio.reset();
  }
  std::shared_ptr<SoundEffect> Effect(int clips = 1, int frames = 4800) {
    auto e = std::make_shared<SoundEffect>();
    for (int i = 0; i < clips; ++i) e->clips.push_back(Constant(frames, 0.1f * float(i + 1)));
    return e;
  }
  int Playing(const std::vector<AudioSource*>& pool) const {
    int n = 0;
    for (auto* s : pool) n += s->IsPlaying();
    return n;
  }
  AudioManager* manager = nullptr;
};
