#pragma once
// AudioMixer: the game's view of the mixer. Groups "Master", "Music", "Sounds" and "UI"; exposed
// parameters that drive a group's low-pass cutoff (Hz) or volume (dB) by name; and parameter fades
// stepped once per frame, each from the value it found to its target, several at once in the order
// they were started (the last one started writes last).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioTypes.h"

class AudioEngine;

class AudioMixer {
 public:
  explicit AudioMixer(AudioEngine& engine);

  // False for a name the mixer does not expose.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Convenience read; NaN for an unknown name.
  float GetFloat(std::string_view name) const;

  static std::optional<MixerGroupId> FindGroup(std::string_view name);
  static std::string_view GroupName(MixerGroupId group);

  // Moves a parameter linearly from its current value to target over duration seconds of game
  // time. An id of 0 is anonymous.
  void Fade(std::string_view name, float target, float duration, int id = 0);
  void KillFades(int id);
  bool IsFading(std::string_view name) const;
  void StepFades(float deltaTime);

  // Sends every parameter again (after the output was reopened).
  void Resend();

 private:
  struct Param {
    std::string name;
    MixerGroupId group;
    bool cutoff;  // else volume in dB
    float value;
  };
  struct FadeState {
    int param;
    float from, to, duration, elapsed;
    int id;
  };
  int Find(std::string_view name) const;
  void Send(const Param& p);

  AudioEngine& m_Engine;
  std::vector<Param> m_Params;
  std::vector<FadeState> m_Fades;
};
