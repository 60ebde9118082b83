#pragma once
// AudioManager: the one audio manager of the run. It survives scene changes, owns the pools of 2D,
// timed and placed audio sources that sound effects borrow, remembers which effect each source last
// played (for the concurrency limits), holds the global sound volume that switches sound off and
// the music source with its fade, and publishes the sound bank and music switcher through The.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AudioClip;
class AudioSource;
class MusicSwitcher;
class SceneObject;
class SoundEffect;
class Sounds;

class AudioManager : public Component {
 public:
  ~AudioManager() override;

  AudioSource* GetFreeAudioSource(const SoundEffect& effect);
  AudioSource* GetFreeAudioSource3D(const SoundEffect& effect);
  AudioSource* GetFreeTimeAudioSource(const SoundEffect& effect);
  bool IsBelowConcurrentLimit(const SoundEffect& effect) const;
  AudioSource* GetOldestSource(const SoundEffect& effect) const;
  void StopAllSourcesOfEffect(const SoundEffect& effect);
  // Fades the music out over fade seconds, swaps the clip after duration seconds of real time and
  // fades back in.
  void ChangeMusic(float duration, float fade, std::shared_ptr<AudioClip> clip);

  float FinalMusicVolume() const { return musicVolume * musicFadeVolume; }
  bool IsMusicMuted() const;
  float GetSoundVolume() const { return soundVolume; }

  static inline AudioManager* Instance = nullptr;

  Ref<::MusicSwitcher> MusicSwitcher;
  Ref<AudioSource> music;
  Ref<SceneObject> sourcesGO;
  std::vector<AudioSource*> audioSources;
  std::vector<AudioSource*> timeAudioSources;
  std::vector<AudioSource*> audioSources3D;
  float soundVolume = 1;
  float musicVolume = 1;
  float musicFadeVolume = 1;
  std::shared_ptr<Sounds> sfx;

  // Which effect each source last played, in the order sources were first used.
  const std::vector<std::pair<AudioSource*, const SoundEffect*>>& SourceEffectMap() const {
    return m_SourceEffectMap;
  }

  template <class V>
  void Visit(V& v) {
    v("MusicSwitcher", MusicSwitcher);
    v("music", music);
    v("sourcesGO", sourcesGO);
    v("soundVolume", soundVolume);
    v("musicVolume", musicVolume);
    v("sfx", sfx);
  }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  enum class Pool { Flat, Time, Placed };
  AudioSource* GetFree(const SoundEffect& effect, Pool pool);
  AudioSource* MakeSource(Pool pool);
  void Remember(AudioSource* source, const SoundEffect& effect);
  Routine SwapMusicLater(float duration, float fade, std::shared_ptr<AudioClip> clip);
  void FadeMusicTo(float target, float seconds);

  std::vector<std::pair<AudioSource*, const SoundEffect*>> m_SourceEffectMap;
  std::unordered_map<AudioSource*, size_t> m_MapIndex;
  float m_FadeFrom = 1, m_FadeTo = 1, m_FadeSeconds = 0, m_FadeElapsed = 0;
  bool m_Fading = false;
};
