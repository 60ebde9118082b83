#pragma once
// Sounds: the game's sound bank — one sound-effect slot per game event — and the mixer moves that go
// with the game: muffling music and effects in the office and the shower room, lowering the
// interface filter while a panel is open, and switching music and sound on and off. An empty slot
// plays nothing.
#include <memory>

#include <glm/glm.hpp>

#include "audio/SoundEffect.h"

class AudioMixer;

class Sounds {
 public:
  using Slot = std::shared_ptr<SoundEffect>;

  void EnterOffice();
  void ExitOffice();
  void EnterShower();
  void ExitShower();
  void UiOpen();
  void UiClose();
  void PlayerMoving();
  void PlayerStationary();
  void MusicOn();
  void MusicOff();
  void MusicStateRefresh(bool isOn);
  void SoundStateRefresh(bool isOn);
  void RefreshSoundSettings();

  // Plays a slot when it is set; every caller goes through these.
  static void Play(const Slot& slot);
  static void Play3D(const Slot& slot, const glm::vec3& position);

  // Tween ids of the slow interface muffle while the player walks and its release.
  static constexpr int kStationaryTween = 123456;
  static constexpr int kMovingTween = 654321;

  AudioMixer* mixer = nullptr;  // null: the audio engine's mixer
  Slot doorOpen, doorClose, smokePuff, cashSpawn, cashCount, cashInteract, uiCount, startTraining,
      trainingSound, trainingSuccess, areaTakeCash, customerServiceTimerStart, customerServiceTimerStop,
      somethingIsBroken, startFixing, endFixing, unlockSound, enterOffice, enterShower;

  template <class V>
  void Visit(V& v) {
    v("mixer", mixer);
    v("doorOpen", doorOpen);
    v("doorClose", doorClose);
    v("smokePuff", smokePuff);
    v("cashSpawn", cashSpawn);
    v("cashCount", cashCount);
    v("cashInteract", cashInteract);
    v("uiCount", uiCount);
    v("startTraining", startTraining);
    v("trainingSound", trainingSound);
    v("trainingSuccess", trainingSuccess);
    v("areaTakeCash", areaTakeCash);
    v("customerServiceTimerStart", customerServiceTimerStart);
    v("customerServiceTimerStop", customerServiceTimerStop);
    v("somethingIsBroken", somethingIsBroken);
    v("startFixing", startFixing);
    v("endFixing", endFixing);
    v("unlockSound", unlockSound);
    v("enterOffice", enterOffice);
    v("enterShower", enterShower);
  }

 private:
  AudioMixer* Mixer() const;
  void Fade(const char* parameter, float target, float seconds, int id = 0) const;
  void Kill(int id) const;
};
