/*
 * Lends audio sources to sound effects and fades the music volume. GetFree applies an effect's
 * copy limit, then reuses an idle source or makes one, and notes the borrower in
 * m_SourceEffectMap, which the limit and stop methods read. ChangeMusic fades out, swaps the clip
 * in a routine and fades in, while OnFrame moves the fade. The first instance publishes itself,
 * the bank and the switcher; a later one has its object destroyed.
 */
#include "audio/AudioManager.h"

#include <cmath>

#include "audio/MusicSwitcher.h"
#include "audio/SoundEffect.h"
#include "audio/Sounds.h"
#include "audio/The.h"
#include "core/ProcessState.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
constexpr int kOutputBlock = 512;  // the phone-sized block the game was tuned with
Engine& EngineOf(const Component& c) { return c.Object().GetScene()->GetEngine(); }
// The manager of a run and the bank and switcher it publishes.
const ProcessState::Resetter kReset("AudioManager::Instance and The", [] {
  AudioManager::Instance = nullptr;
  The::Sounds.reset();
  The::Switcher = nullptr;
});
}  // namespace

// A duplicate was never published, so its end must not clear the first manager's entries.
AudioManager::~AudioManager() {
  if (Instance != this) return;
  Instance = nullptr;
  if (The::Switcher == MusicSwitcher.Get()) The::Switcher = nullptr;
}

void AudioManager::OnCreated() {
  Engine& engine = EngineOf(*this);
  if (Instance && Instance != this) {
    engine.Destroy(Object());  // the first manager keeps the run's pools
    return;
  }
  Instance = this;
  engine.KeepAcrossScenes(Object());
  // Taken once, so sfx and MusicSwitcher must be filled in before creation.
  The::Sounds = sfx;
  The::Switcher = MusicSwitcher.Get();
  if (!sourcesGO) sourcesGO = Object().Find("AUDIO_SOURCES");
  if (!sourcesGO) {
    SceneObject& holder = engine.CreateObject("AUDIO_SOURCES", &Object());
    engine.Place(holder);
    sourcesGO = &holder;
  }
  if (AudioEngine* audio = AudioEngine::Instance()) audio->SetBufferSize(kOutputBlock);
}

AudioSource* AudioManager::GetFreeAudioSource(const SoundEffect& effect) { return GetFree(effect, Pool::Flat); }
AudioSource* AudioManager::GetFreeAudioSource3D(const SoundEffect& effect) {
  return GetFree(effect, Pool::Placed);
}
AudioSource* AudioManager::GetFreeTimeAudioSource(const SoundEffect& effect) {
  return GetFree(effect, Pool::Time);
}

// The source is lent and stays in its pool, which grows when all its sources are busy. soundVolume
// is applied as a source is lent, so changing it does not touch sounds already playing.
AudioSource* AudioManager::GetFree(const SoundEffect& effect, Pool pool) {
  // Past its limit, a restarting effect takes back its own oldest copy as it is.
  if (effect.concurrentLimit == SoundEffect::ConcurrentLimit::RestartOldest && !IsBelowConcurrentLimit(effect))
    if (AudioSource* oldest = GetOldestSource(effect)) return oldest;
  auto& list = pool == Pool::Flat ? audioSources : pool == Pool::Time ? timeAudioSources : audioSources3D;
  AudioSource* found = nullptr;
  for (AudioSource* s : list)
    if (!s->IsPlaying()) {
      found = s;
      break;
    }
  if (!found) {
    found = MakeSource(pool);
    list.push_back(found);
  }
  found->SetVolume(soundVolume);
  Remember(found, effect);
  return found;
}

// Flat and timed sources share one object; each placed source gets its own, so that each can have
// its own position.
AudioSource* AudioManager::MakeSource(Pool pool) {
  if (pool != Pool::Placed) return &sourcesGO->AddComponent<AudioSource>();
  Engine& engine = EngineOf(*this);
  SceneObject& holder = engine.CreateObject("Source", &Object());
  AudioSource& source = holder.AddComponent<AudioSource>();
  source.SetSpatialBlend(1);
  engine.Place(holder);
  return &source;
}

// Entries are not removed, so stored indexes stay right: the third new source gets index 2, the
// size before it is added. Lending a source again overwrites its entry, so it counts for the new
// effect only.
void AudioManager::Remember(AudioSource* source, const SoundEffect& effect) {
  auto it = m_MapIndex.find(source);
  if (it != m_MapIndex.end()) {
    m_SourceEffectMap[it->second].second = &effect;
    return;
  }
  m_MapIndex.emplace(source, m_SourceEffectMap.size());
  m_SourceEffectMap.emplace_back(source, &effect);
}

// A limit of 0 means no limit. With 2, the second playing copy brings count to 2 and gives false.
bool AudioManager::IsBelowConcurrentLimit(const SoundEffect& effect) const {
  if (effect.maxConcurrentSounds == 0) return true;
  int count = 0;
  for (auto& [source, owner] : m_SourceEffectMap)
    if (owner == &effect && source->IsPlaying() && ++count == effect.maxConcurrentSounds) return false;
  return true;
}

// Age is judged by playback position: of copies at 0.1 and 0.4 seconds, the one at 0.4 is
// returned. An idle copy is returned at once, and starting from -1 lets a copy at 0 count.
AudioSource* AudioManager::GetOldestSource(const SoundEffect& effect) const {
  AudioSource* oldest = nullptr;
  double furthest = -1;
  for (auto& [source, owner] : m_SourceEffectMap) {
    if (owner != &effect) continue;
    if (!source->IsPlaying()) return source;
    const double t = source->Time();
    if (t > furthest) {
      furthest = t;
      oldest = source;
    }
  }
  return oldest;
}

void AudioManager::StopAllSourcesOfEffect(const SoundEffect& effect) {
  for (auto& [source, owner] : m_SourceEffectMap)
    if (source && owner == &effect && source->IsPlaying()) source->Stop();
}

// The wait and the fade-out start together, so with a duration shorter than fade the clip is
// swapped before the old one is silent.
void AudioManager::ChangeMusic(float duration, float fade, std::shared_ptr<AudioClip> clip) {
  if (!music || music->Clip() == clip) return;
  FadeMusicTo(0, fade);
  StartRoutine(SwapMusicLater(duration, fade, std::move(clip)));
}

Routine AudioManager::SwapMusicLater(float duration, float fade, std::shared_ptr<AudioClip> clip) {
  co_await WaitRealtime{duration};
  if (!music) co_return;
  music->SetClip(std::move(clip));
  FadeMusicTo(1, fade);
  music->Play();
}

// Starts from the current level, so a fade that interrupts another does not jump. With zero
// seconds OnFrame runs now and lands on the target within this call.
void AudioManager::FadeMusicTo(float target, float seconds) {
  m_FadeFrom = musicFadeVolume;
  m_FadeTo = target;
  m_FadeSeconds = seconds;
  m_FadeElapsed = 0;
  m_Fading = true;
  if (seconds <= 0) OnFrame();
}

void AudioManager::OnFrame() {
  if (!m_Fading) return;
  m_FadeElapsed += Time::DeltaTime();
  // Fading from 1 to 0 over 2 seconds, 0.5 elapsed gives t = 0.25 and a volume of 0.75. The zero
  // test also avoids dividing by zero.
  const float t = m_FadeSeconds <= 0 || m_FadeElapsed >= m_FadeSeconds ? 1.0f : m_FadeElapsed / m_FadeSeconds;
  musicFadeVolume = m_FadeFrom + (m_FadeTo - m_FadeFrom) * t;
  m_Fading = t < 1;
}

bool AudioManager::IsMusicMuted() const { return std::fabs(musicVolume) < 1e-6f; }
