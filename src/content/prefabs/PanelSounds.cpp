#include "content/prefabs/PanelSounds.h"

#include <cmath>
#include <vector>

#include "audio/SoundEffect.h"
#include "platform/audio/AudioClip.h"

namespace {
constexpr int kRate = 48000;
constexpr double kTau = 6.283185307179586;

// A short pitch glide from one note to another with a quick attack and a soft decay: a "pop".
std::shared_ptr<AudioClip> Pop(const char* name, double fromHz, double toHz, double seconds) {
  const int frames = int(seconds * kRate);
  std::vector<float> d(size_t(frames), 0.0f);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / frames;
    const double hz = fromHz * std::pow(toHz / fromHz, t);
    phase += kTau * hz / kRate;
    const double attack = std::min(1.0, double(i) / (0.004 * kRate));
    const double envelope = attack * std::exp(-5.0 * t) * (1.0 - t);
    const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    d[size_t(i)] = float(0.32 * envelope * tone);
  }
  return AudioClip::FromSamples(name, 1, kRate, std::move(d));
}

std::shared_ptr<SoundEffect> Effect(std::shared_ptr<AudioClip> clip) {
  auto e = std::make_shared<SoundEffect>();
  e->clips = {std::move(clip)};
  e->mixerAttach = MixerGroupId::Interface;
  e->volume = 0.7f;
  e->maxConcurrentSounds = 1;
  e->concurrentLimit = SoundEffect::ConcurrentLimit::RestartOldest;
  e->minDelay = 0;  // the player's own taps pace them; a new one cuts the last short
  return e;
}
}  // namespace

std::shared_ptr<SoundEffect> PanelSounds::Open() {
  static const std::shared_ptr<AudioClip> clip = Pop("ui_open", 520, 1040, 0.16);
  return Effect(clip);
}

std::shared_ptr<SoundEffect> PanelSounds::Close() {
  static const std::shared_ptr<AudioClip> clip = Pop("ui_close", 880, 440, 0.14);
  return Effect(clip);
}
