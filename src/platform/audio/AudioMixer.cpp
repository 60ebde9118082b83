/*
 * Holds a fixed table of named filter and volume parameters on the game's side and turns each
 * change into a command for the renderer. A set value and a fade step both write the table first
 * and then send, so reads return the last value asked for, whether or not the renderer has applied
 * it. Fades refer to table entries by index, which holds because the table keeps its entries after
 * construction.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <limits>

#include "platform/audio/AudioEngine.h"

// Building the table sends nothing; the renderer learns these values from Resend or a later
// change.
AudioMixer::AudioMixer(AudioEngine& engine) : m_Engine(engine) {
  // Starting levels: music slightly muffled and low under the effects, everything else open.
  m_Params = {
      {"MusicFilter", MixerGroupId::Music, true, 5000},
      {"SoundsFilter", MixerGroupId::Sounds, true, 22000},
      {"UiFilter", MixerGroupId::Interface, true, 22000},
      {"MusicVolume", MixerGroupId::Music, false, -22},
  };
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const int i = Find(name);
  // An infinite or NaN value is refused too, so false does not always mean an unknown name.
  if (i < 0 || !std::isfinite(value)) return false;
  m_Params[size_t(i)].value = value;
  Send(m_Params[size_t(i)]);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const int i = Find(name);
  if (i < 0) return false;
  value = m_Params[size_t(i)].value;
  return true;
}

float AudioMixer::GetFloat(std::string_view name) const {
  float v = std::numeric_limits<float>::quiet_NaN();
  GetFloat(name, v);
  return v;
}

std::optional<MixerGroupId> AudioMixer::FindGroup(std::string_view name) {
  for (int g = 0; g < kMixerGroupCount; ++g)
    if (GroupName(MixerGroupId(g)) == name) return MixerGroupId(g);
  return std::nullopt;
}

std::string_view AudioMixer::GroupName(MixerGroupId group) {
  switch (group) {
    case MixerGroupId::Master: return "Master";
    case MixerGroupId::Music: return "Music";
    case MixerGroupId::Sounds: return "Sounds";
    case MixerGroupId::Interface: return "UI";
  }
  return "";
}

void AudioMixer::Fade(std::string_view name, float target, float duration, int id) {
  const int i = Find(name);
  if (i < 0) return;
  if (duration <= 0) {
    SetFloat(name, target);
    return;
  }
  m_Fades.push_back({i, m_Params[size_t(i)].value, target, duration, 0, id});
}

// The parameter stays at the value its last step reached. Id 0 removes the anonymous fades
// together.
void AudioMixer::KillFades(int id) {
  std::erase_if(m_Fades, [id](const FadeState& f) { return f.id == id; });
}

bool AudioMixer::IsFading(std::string_view name) const {
  const int i = Find(name);
  for (auto& f : m_Fades)
    if (f.param == i) return true;
  return false;
}

void AudioMixer::StepFades(float dt) {
  for (auto& f : m_Fades) {
    f.elapsed += dt;
    // Capped at 1 so a long frame does not overshoot. From -22 to -10 over 2 seconds, 0.5 seconds
    // in gives t 0.25 and a value of -19.
    const float t = f.elapsed >= f.duration ? 1.0f : f.elapsed / f.duration;
    Param& p = m_Params[size_t(f.param)];
    p.value = f.from + (f.to - f.from) * t;
    Send(p);
  }
  std::erase_if(m_Fades, [](const FadeState& f) { return f.elapsed >= f.duration; });
}

void AudioMixer::Resend() {
  for (auto& p : m_Params) Send(p);
}

int AudioMixer::Find(std::string_view name) const {
  for (size_t i = 0; i < m_Params.size(); ++i)
    if (m_Params[i].name == name) return int(i);
  return -1;
}

void AudioMixer::Send(const Param& p) {
  AudioCommand c;
  c.kind = p.cutoff ? AudioCommand::Kind::GroupCutoff : AudioCommand::Kind::GroupVolume;
  c.group = p.group;
  c.value = p.value;
  m_Engine.Send(c);
}
