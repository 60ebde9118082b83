#pragma once
// An engine with a headless audio output (rendered when the test asks) and a live audio manager.
#include <memory>

#include "audio/AudioManager.h"
#include "audio/SoundEffect.h"
#include "audio/Sounds.h"
#include "audio/The.h"
#include "platform/audio/AudioFixture.h"

class SoundFixture : public AudioFixture {
 protected:
  SoundFixture() {
    SceneObject& o = scene->CreateObject("AudioManager");
    manager = &o.AddComponent<AudioManager>();
    manager->sfx = std::make_shared<Sounds>();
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
