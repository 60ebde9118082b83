#pragma once
// SoundEffect: a short sound of the game as a data asset — its clips and the rules for playing them:
// level, the least time between two plays, how many copies may sound at once and what happens past
// that, which clip comes next, pitch and delay variation, and how it carries when placed in the gym.
// Playing takes a pooled source from the audio manager.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "audio/SoundSettings3D.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"

class AudioSource;

class SoundEffect {
 public:
  enum class Mode { Random = 0, RandomNonLast = 1, SequentialAutoReset = 2 };
  enum class ConcurrentLimit { None = 0, DontPlay = 1, RestartOldest = 2 };

  virtual ~SoundEffect() = default;

  // 2D play with the clip chosen by the mode; the source, or null when nothing played.
  virtual AudioSource* Play(float volumeMultiplier = 1);
  AudioSource* Play(int index, float volumeMultiplier);
  // Placed play at a world position (never loops).
  virtual void Play3D(const glm::vec3& position, float volumeMultiplier = 1);
  void StopAll();
  // Loading the asset starts a fresh minimum-delay window.
  void OnEnable() { lastPlayTime = 0; }

  bool muted = false;
  MixerGroupId mixerAttach = MixerGroupId::Master;
  float volume = 1;
  float minDelay = 0;
  ConcurrentLimit concurrentLimit = ConcurrentLimit::None;
  int maxConcurrentSounds = 1;
  float sequentialResetTime = 1;
  Mode mode = Mode::Random;
  std::vector<std::shared_ptr<AudioClip>> clips;
  bool looping = false;
  bool pitchRange = false;
  float pitch = 1;
  glm::vec2 pitchSlider{1, 1};
  bool playDelayed = false;
  glm::vec2 playDelayedSlider{1, 1};
  int priority = 128;
  std::shared_ptr<SoundSettings3D> soundSettings3D;
  int lastIndex = -1;
  double nextResetTime = 0;
  double lastPlayTime = 0;
  std::string importantNotes;

  template <class V>
  void Visit(V& v) {
    v("muted", muted);
    v("mixerAttach", mixerAttach);
    v("volume", volume);
    v("minDelay", minDelay);
    v("concurrentLimit", concurrentLimit);
    v("maxConcurrentSounds", maxConcurrentSounds);
    v("sequentialResetTime", sequentialResetTime);
    v("mode", mode);
    v("clips", clips);
    v("looping", looping);
    v("pitchRange", pitchRange);
    v("pitch", pitch);
    v("pitchSlider", pitchSlider);
    v("playDelayed", playDelayed);
    v("playDelayedSlider", playDelayedSlider);
    v("priority", priority);
    v("soundSettings3D", soundSettings3D);
    v("importantNotes", importantNotes);
  }

 private:
  int ChooseIndex();
  float ChoosePitch() const;
  void Start(AudioSource& source) const;
  bool InMinDelay(double now) const { return now < lastPlayTime + double(minDelay); }
  void Place(AudioSource& source) const;
};
