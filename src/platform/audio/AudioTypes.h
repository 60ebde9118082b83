#pragma once
// Audio types shared by the main-thread side and the mixer: the voice parameters, the mixer group
// ids and the commands that carry changes to the audio thread.
#include <cstdint>

#include <glm/glm.hpp>

class AudioClip;
class RolloffCurve;

enum class RolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Output groups of the mixer. Master takes everything; the other three feed it.
enum class MixerGroupId : uint8_t { Master = 0, Music = 1, Sounds = 2, Interface = 3 };
inline constexpr int kMixerGroupCount = 4;

// What a source sounds like; sent whole whenever one field changes.
struct VoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  int priority = 128;
  MixerGroupId group = MixerGroupId::Master;
  float spatialBlend = 0;  // 0 plain stereo, 1 fully placed in the world
  float dopplerLevel = 1;
  float spread = 0;  // degrees
  RolloffMode rolloff = RolloffMode::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;
};

struct AudioCommand {
  enum class Kind : uint8_t {
    SetClip,     // clip (may be null); rewinds
    SetParams,   // params, curve
    Play,        // frame: start clock frame (-1 now); position: clip frame to start from
    Stop,        // stops and rewinds
    Seek,        // position
    SetEnd,      // frame: clock frame at which playback ends (-1 none)
    SetPlace,    // a, b: position and velocity of the source
    SetListener, // a, b, c, d: position, velocity, forward, up
    GroupCutoff, // group, value: low-pass cutoff in Hz
    GroupVolume, // group, value: volume in dB
  };
  Kind kind = Kind::Stop;
  uint32_t voice = 0;
  uint64_t seq = 0;
  const AudioClip* clip = nullptr;
  const RolloffCurve* curve = nullptr;
  int64_t frame = -1;
  double position = 0;
  VoiceParams params;
  glm::vec3 a{0}, b{0}, c{0}, d{0};
  MixerGroupId group = MixerGroupId::Master;
  float value = 0;
};
