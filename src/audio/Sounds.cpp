/*
 * Maps game events to mixer fades and one-shot sounds, and applies the player's sound and music
 * switches. Fades go through the tween service when it exists and through the mixer otherwise;
 * those that may need stopping carry an id for Kill. Music is switched by fading a mixer
 * parameter, sound effects by the audio manager's soundVolume.
 */
#include "audio/Sounds.h"

#include "audio/AudioManager.h"
#include "audio/GameSwitches.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioEngine.h"

void Sounds::EnterOffice() {
  Fade("MusicFilter", 500, 1);
  Fade("SoundsFilter", 500, 1);
  Play(enterOffice);
}

// Music settles at 4000 here but at 5000 after the shower, so its filter rests according to the
// room left last.
void Sounds::ExitOffice() {
  Fade("MusicFilter", 4000, 1);
  Fade("SoundsFilter", 22000, 1);
}

void Sounds::EnterShower() {
  Fade("MusicFilter", 1200, 1);
  Fade("SoundsFilter", 500, 1);
  Play(enterShower);
}

void Sounds::ExitShower() {
  Fade("MusicFilter", 5000, 1);
  Fade("SoundsFilter", 22000, 1);
}

void Sounds::UiOpen() { Fade("UiFilter", 1200, 1); }
void Sounds::UiClose() { Fade("UiFilter", 22000, 1); }

// Moving and standing still drive the same parameter, so each first kills the other's fade;
// otherwise both would write UiFilter at once. Moving takes 10 seconds to close the filter,
// stopping 1 second to open it.
void Sounds::PlayerMoving() {
  Kill(kStationaryTween);
  Fade("UiFilter", 1200, 10, kMovingTween);
}

void Sounds::PlayerStationary() {
  Kill(kMovingTween);
  Fade("UiFilter", 22000, 1, kStationaryTween);
}

void Sounds::MusicOn() { Fade("MusicVolume", -22, 0.05f); }
void Sounds::MusicOff() { Fade("MusicVolume", -80, 0.05f); }

void Sounds::MusicStateRefresh(bool isOn) {
  if (isOn)
    MusicOn();
  else
    MusicOff();
}

// Effects read soundVolume as they start, so a change here reaches the next play and leaves
// sources already sounding at their level.
void Sounds::SoundStateRefresh(bool isOn) {
  if (AudioManager::Instance) AudioManager::Instance->soundVolume = isOn ? 1.0f : 0.0f;
}

void Sounds::RefreshSoundSettings() {
  MusicStateRefresh(IsGameMusicOn());
  SoundStateRefresh(IsGameSoundOn());
}

void Sounds::Play(const Slot& slot) {
  if (slot) slot->Play(1);
}

void Sounds::Play3D(const Slot& slot, const glm::vec3& position) {
  if (slot) slot->Play3D(position, 1);
}

AudioMixer* Sounds::Mixer() const {
  if (mixer) return mixer;
  return AudioEngine::Instance() ? &AudioEngine::Instance()->Mixer() : nullptr;
}

// A mixer move is a tween of the game's tween service when there is one, so that it eases and can
// be killed like every other tween; without the service the mixer steps the fade itself.
void Sounds::Fade(const char* parameter, float target, float seconds, int id) const {
  // Without a mixer the fade is dropped, not queued.
  AudioMixer* m = Mixer();
  if (!m) return;
  if (!Tweens::Current()) {
    m->Fade(parameter, target, seconds, id);
    return;
  }
  // The callbacks run after this call returns, so they capture copies of the pointer and the name,
  // not this object or the caller's text. An assigned mixer must outlive the tween; a null one is
  // looked up again at each step.
  AudioMixer* fixed = mixer;  // null: whichever mixer is live when the tween steps
  auto live = [fixed]() -> AudioMixer* {
    if (fixed) return fixed;
    return AudioEngine::Instance() ? &AudioEngine::Instance()->Mixer() : nullptr;
  };
  const std::string name = parameter;
  auto tween = Tweens::To([live, name] { return live() ? live()->GetFloat(name) : 0.0f; },
                          [live, name](float v) {
                            if (AudioMixer* now = live()) now->SetFloat(name, v);
                          },
                          target, seconds);
  // An id of 0 means unnamed: such a tween is left without an id and cannot be singled out by
  // Kill.
  if (id != 0) tween->SetId(id);
}

// A fade may have started on either path, depending on whether the tween service existed then, so
// both are told to stop.
void Sounds::Kill(int id) const {
  if (Tweens::Current()) Tweens::KillById(id);
  if (AudioMixer* m = Mixer()) m->KillFades(id);
}
