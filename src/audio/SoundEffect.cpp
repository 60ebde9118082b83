/*
 * Plays a sound effect by passing its limits, picking a clip, then setting up and starting a
 * source taken from the audio manager. The 2D and placed paths share the clip choice, pitch and
 * delayed start, and both record lastPlayTime and lastIndex, which later plays depend on. Without
 * clips or a manager nothing sounds.
 */
#include "audio/SoundEffect.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

// Muting plays at zero volume instead of skipping, so a muted effect still takes a source and
// moves its clip order and delay window on.
AudioSource* SoundEffect::Play(float volumeMultiplier) {
  const int index = ChooseIndex();
  return Play(index, muted ? 0.0f : volumeMultiplier);
}

AudioSource* SoundEffect::Play(int index, float volumeMultiplier) {
  if (clips.empty()) return nullptr;
  const double now = Time::UnscaledTime();
  if (InMinDelay(now)) return nullptr;
  // The window starts even when the limit refuses this play.
  lastPlayTime = now;
  AudioManager* manager = AudioManager::Instance;
  if (!manager) return nullptr;
  if (concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this)) return nullptr;
  // Callers may pass any index; it is pulled into the list, so 7 with three clips plays clip 2.
  index = std::clamp(index, 0, int(clips.size()) - 1);
  lastIndex = index;

  AudioSource* source = manager->GetFreeAudioSource(*this);
  source->SetPriority(priority);
  source->Object().GetTransform().SetLocalPosition(glm::vec3(0));
  source->SetClip(clips[size_t(index)]);
  // The three levels multiply: 0.5 for the effect, 1 for the manager and 0.5 for the caller give
  // 0.25.
  source->SetVolume(volume * manager->soundVolume * volumeMultiplier);
  source->SetOutputGroup(mixerAttach);
  source->SetLoop(looping);
  source->SetPitch(ChoosePitch());
  Start(*source);
  return source;
}

void SoundEffect::Play3D(const glm::vec3& position, float volumeMultiplier) {
  if (clips.empty()) return;
  AudioManager* manager = AudioManager::Instance;
  const double now = Time::UnscaledTime();
  if (InMinDelay(now) || !manager) return;
  if (concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this)) return;
  // Unlike the 2D play, a play refused by the limit does not start the delay window here.
  lastPlayTime = now;
  const int index = std::clamp(ChooseIndex(), 0, int(clips.size()) - 1);
  lastIndex = index;

  AudioSource* source = manager->GetFreeAudioSource3D(*this);
  source->SetPriority(priority);
  source->Object().GetTransform().SetPosition(position);
  source->SetClip(clips[size_t(index)]);
  source->SetPitch(ChoosePitch());
  source->SetVolume(muted ? 0.0f : volume * manager->soundVolume * volumeMultiplier);
  Place(*source);
  Start(*source);  // the looping flag is left alone: placed sounds play once
}

void SoundEffect::StopAll() {
  if (AudioManager::Instance) AudioManager::Instance->StopAllSourcesOfEffect(*this);
}

// Relies on lastIndex being stored by the play that follows. The non-repeating mode redraws until
// the clip differs, which needs at least two clips or the loop would never end.
int SoundEffect::ChooseIndex() {
  const int count = int(clips.size());
  int index = Random::Range(0, count);
  if (mode == Mode::SequentialAutoReset) {
    const double now = Time::UnscaledTime();
    // Each call pushes the reset time on. With three clips, a 1 second reset and no minimum delay,
    // plays at 0, 0.5, 0.9 and 1.2 give clips 0, 1, 2, 2; the reset then stands at 2.2, so a play
    // at 2.5 gives clip 0.
    if (now >= nextResetTime) {
      lastIndex = -1;
      index = 0;
    } else {
      index = lastIndex + 1;
    }
    nextResetTime = now + double(sequentialResetTime);
    // The sequence rests on its last clip until an idle gap starts it again.
    if (index >= count) index = count - 1;
  } else if (mode == Mode::RandomNonLast && count > 1) {
    while (index == lastIndex) index = Random::Range(0, count);
  }
  return index;
}

// Only the fixed pitch is clamped; a random one keeps to the slider's own bounds.
float SoundEffect::ChoosePitch() const {
  if (pitchRange) return Random::Range(pitchSlider.x, pitchSlider.y);
  return std::clamp(pitch, -3.0f, 3.0f);
}

void SoundEffect::Start(AudioSource& source) const {
  if (playDelayed)
    source.PlayDelayed(Random::Range(playDelayedSlider.x, playDelayedSlider.y));
  else
    source.Play();
}

void SoundEffect::Place(AudioSource& source) const {
  source.SetOutputGroup(mixerAttach);
  // Pooled sources may carry values from an earlier effect, so an effect without settings writes a
  // full set of defaults.
  if (!soundSettings3D) {
    source.SetDopplerLevel(1);
    source.SetRolloffMode(RolloffMode::Linear);
    source.SetMinDistance(1);
    source.SetMaxDistance(500);
    source.SetSpread(180);
    return;
  }
  const SoundSettings3D& s = *soundSettings3D;
  source.SetDopplerLevel(s.dopplerLevel);
  source.SetSpread(float(s.spread));
  source.SetRolloffMode(s.rolloffMode);
  source.SetMinDistance(s.minDistance);
  source.SetMaxDistance(s.maxDistance);
  if (s.useCustomVolumeCurves) source.SetCustomRolloffCurve(s.volumeCurve);
}
