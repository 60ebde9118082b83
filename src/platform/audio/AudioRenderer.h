#pragma once
// AudioRenderer: the mixer proper, run on the audio thread (or, without a device, on the main thread
// when the frame asks). It drains the command queue, then mixes every playing voice into its group,
// filters and levels each group and sums them into the stereo output. Nothing here allocates or
// waits once constructed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/CommandQueue.h"
#include "platform/audio/LowPassFilter.h"
#include "platform/audio/RolloffCurve.h"

// What the main thread can read about a voice without asking the audio thread.
struct VoiceStatus {
  std::atomic<uint64_t> ackSeq{0};   // sequence number of the last command applied to this voice
  std::atomic<bool> playing{false};  // started or scheduled, and not yet ended
  std::atomic<double> position{0};   // clip frame being played
};

class AudioRenderer {
 public:
  static constexpr int kMaxVoices = 1024;
  static constexpr int kBlock = 512;

  AudioRenderer(int sampleRate, CommandQueue& queue);

  // Fills frames of interleaved stereo float.
  void Render(float* out, int frames);
  // Takes the queued commands without mixing (an output that is never heard).
  void ApplyCommands() { Drain(); }

  int SampleRate() const { return m_Rate; }
  int64_t ClockFrames() const { return m_Clock.load(std::memory_order_acquire); }
  uint64_t ConsumedSeq() const { return m_Consumed.load(std::memory_order_acquire); }
  const VoiceStatus& Status(int voice) const { return m_Status[voice]; }
  // Voices beyond this count are kept in time but not heard, the least important first.
  void SetMaxAudibleVoices(int n) { m_MaxAudible.store(n); }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    const RolloffCurve* curve = nullptr;
    VoiceParams p;
    bool playing = false;
    bool listed = false;
    bool fresh = true;  // first block: no gain ramp from an old level
    int64_t startFrame = -1;
    int64_t endFrame = INT64_MAX;
    double pos = 0;
    glm::vec3 place{0}, velocity{0};
    float gainL = 0, gainR = 0;
  };
  struct Group {
    LowPassFilter filter;
    float volumeDb = 0;
    float gain = 1;
    float appliedGain = 1;
  };
  struct Listener {
    glm::vec3 pos{0}, vel{0}, forward{0, 0, 1}, up{0, 1, 0};
  };

  void Drain();
  void Apply(const AudioCommand& c);
  void StartVoice(int index, const AudioCommand& c);
  void StopVoice(int index);
  void MixBlock(float* out, int frames);
  void MixVoice(int index, int frames, bool audible);
  void ChooseAudible();
  void Spatialize(const Voice& v, float& left, float& right, double& pitchFactor) const;
  float Attenuation(const Voice& v, float distance) const;
  void FinishGroups(float* out, int frames);
  void Publish(int index);

  int m_Rate;
  CommandQueue& m_Queue;
  std::atomic<int64_t> m_Clock{0};
  std::atomic<uint64_t> m_Consumed{0};
  std::atomic<int> m_MaxAudible{128};
  std::vector<Voice> m_Voices;
  std::unique_ptr<VoiceStatus[]> m_Status;
  std::vector<int> m_Active;   // voices that may be playing
  std::vector<char> m_Audible; // per entry of m_Active, this block
  std::vector<int> m_Order;    // scratch for choosing audible voices
  Group m_Groups[kMixerGroupCount];
  std::vector<float> m_Bus;    // kMixerGroupCount buses of kBlock stereo frames
  Listener m_Listener;
  RolloffCurve m_DefaultCurve = RolloffCurve::Default();  // custom roll-off without a curve
};
