#pragma once
// AudioEngine: the audio output service. It owns the mixer (AudioRenderer) and the output: an SDL2
// audio device whose callback mixes on its own thread, or, headless or without a device, a memory
// output that the frame advances by its unscaled time (and that tests can read back sample by
// sample). The audio clock counts output frames; scheduled starts and ends are placed on it to the
// sample. Game code talks to it only through AudioSource, AudioListener and AudioMixer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRenderer.h"
#include "platform/audio/CommandQueue.h"
#include "platform/core/Event.h"

class Engine;
class AudioSource;
class AudioListener;

struct AudioSettings {
  bool headless = false;          // never open a device
  int sampleRate = 48000;
  int bufferFrames = 512;         // device block size
  bool advanceWithFrames = true;  // memory output: render each frame's worth of sound
  bool capture = false;           // memory output: keep what was rendered
  // Nobody will ever mix this run (the autopilot's sims): where sources and the listener stand is
  // not sent, and the game's clips need only their length (NeverMixed).
  bool neverMixed = false;
  size_t captureLimitFrames = size_t(48000) * 60 * 10;
};

class AudioEngine {
 public:
  AudioEngine(Engine& engine, AudioSettings settings = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // The live service, or null when none was opened.
  static AudioEngine* Instance() { return s_Instance; }

  bool HasDevice() const { return m_Device != 0; }
  bool NeverMixed() const { return m_Settings.neverMixed && m_Settings.headless; }
  int SampleRate() const { return m_Renderer->SampleRate(); }
  int64_t ClockFrames() const { return m_Renderer->ClockFrames(); }
  // The audio clock in seconds, as schedules are planned on it. With a device it moves on its own
  // between any two readings; so read it once for everything that must start together.
  double DspTime() const {
    if (m_ClockProbe) m_ClockProbe();
    return double(ClockFrames()) / SampleRate();
  }
  // Tests stand in for the device's thread with this: it runs just before each DspTime reading
  // and may mix a block, as the device may between two readings.
  void SetClockProbe(std::function<void()> probe) { m_ClockProbe = std::move(probe); }
  int64_t SecondsToFrames(double seconds) const;
  // How far ahead of DspTime a start must be placed to be heard on time: the device mixes ahead of
  // the clock the game reads; the memory output does not.
  double SchedulingLead() const { return m_Device ? 2.0 * m_Settings.bufferFrames / SampleRate() : 0.0; }
  AudioMixer& Mixer() { return m_Mixer; }

  // Reopens the device with a new block size, keeping the other output settings.
  void SetBufferSize(int frames);
  // Holds all sound (a full-screen advertisement is on screen) or lets it go on.
  void Hold(bool held);
  bool IsHeld() const { return m_Held; }
  int BufferSize() const { return m_Settings.bufferFrames; }
  void SetMaxAudibleVoices(int n) { m_Renderer->SetMaxAudibleVoices(n); }

  // Memory output: mixes frames now (into out when given, else into the capture when on).
  void RenderFrames(int frames, float* out = nullptr);
  // Memory output that is never mixed: the mixer takes the commands sent so far, so that they do
  // not pile up; the clock stays where it is.
  void DrainCommands();
  // What waits on the main thread: commands the full queue could not take, and data kept until
  // the mixer has seen the command that released it.
  size_t BacklogSize() const { return m_Backlog.size(); }
  size_t RetiredCount() const { return m_Retired.size(); }
  void SetCapture(bool on) { m_Settings.capture = on; }
  const std::vector<float>& Captured() const { return m_Captured; }  // interleaved stereo
  void ClearCapture() { m_Captured.clear(); }

  // Voices, for AudioSource.
  int AcquireVoice();
  uint64_t ReleaseVoice(int voice);  // the sequence number of the release
  uint64_t Send(AudioCommand c);
  const VoiceStatus& Status(int voice) const { return m_Renderer->Status(voice); }
  // Keeps something the audio thread may still point at until command seq has been consumed.
  void Retire(std::shared_ptr<const void> keep, uint64_t seq);

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);

  // Flushes what the frame changed: listener, placed sources, parameters, retired data.
  void Update(float unscaledDelta);

 private:
  bool OpenDevice();
  void CloseDevice();
  void AdvanceMemoryOutput(float unscaledDelta);
  void FlushBacklog();
  void CollectRetired();
  void SendListener(float dt);
  static void Callback(void* user, unsigned char* stream, int len);

  static inline AudioEngine* s_Instance = nullptr;
  AudioSettings m_Settings;
  std::unique_ptr<CommandQueue> m_Queue;
  std::unique_ptr<AudioRenderer> m_Renderer;
  uint32_t m_Device = 0;
  bool m_SdlAudioInit = false;
  bool m_SaidFull = false;
  bool m_Held = false;
  uint64_t m_Seq = 0;
  std::vector<AudioCommand> m_Backlog;
  std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> m_Retired;
  std::vector<int> m_FreeVoices;
  std::vector<AudioSource*> m_Sources;
  std::vector<AudioListener*> m_Listeners;
  glm::vec3 m_LastListenerPos{0};
  bool m_ListenerKnown = false;
  double m_PendingFrames = 0;
  std::vector<float> m_Scratch;
  std::vector<float> m_Captured;
  AudioMixer m_Mixer;  // last: it sends its starting values through the members above
  Subscription m_InputHook, m_TweenHook, m_DrawHook;
  std::function<void()> m_ClockProbe;
};
