/*
 * Links the main thread's audio objects to the renderer. Changes travel as numbered commands
 * through the queue, with a backlog for what it cannot take, and released data is held until the
 * renderer reports its number consumed. Either the SDL callback or RenderFrames pulls the sound,
 * never both. Per frame, the Input hook advances the memory output, the Tweens hook steps fades,
 * and the Draw hook sends placements and frees retired data.
 */
#include "platform/audio/AudioEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AlsaErrorSilencer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// A machine without sound says so once per run, not once per engine.
bool s_SaidSilent = false;

void SaySilentOnce(const std::string& why) {
  if (s_SaidSilent) return;
  s_SaidSilent = true;
  Log::Warning("Audio: no output device (" + why + "); the game plays silently");
}
}  // namespace

AudioEngine::AudioEngine(Engine& engine, AudioSettings settings)
    : m_Settings(settings),
      m_Queue(std::make_unique<CommandQueue>()),
      m_Renderer(std::make_unique<AudioRenderer>(settings.sampleRate, *m_Queue)),
      m_Mixer(*this) {
  // Sent before the device opens, so the starting values are ahead of the first callback.
  m_Mixer.Resend();
  m_FreeVoices.reserve(AudioRenderer::kMaxVoices);
  // Filled downwards because AcquireVoice takes from the back: voice 0 is handed out first.
  for (int v = AudioRenderer::kMaxVoices - 1; v >= 0; --v) m_FreeVoices.push_back(v);
  s_Instance = this;
  // After a failed open the frames drive the clock instead, so schedules can still move on.
  if (!m_Settings.headless && !OpenDevice()) m_Settings.headless = true;
  m_InputHook = engine.AddPhaseHook(FramePhase::Input, [this] {
    if (m_Settings.headless && m_Settings.advanceWithFrames && !m_Held) AdvanceMemoryOutput(Time::UnscaledDeltaTime());
  });
  m_TweenHook = engine.AddPhaseHook(FramePhase::Tweens, [this] { m_Mixer.StepFades(Time::DeltaTime()); });
  m_DrawHook = engine.AddPhaseHook(FramePhase::Draw, [this] { Update(Time::UnscaledDeltaTime()); });
}

AudioEngine::~AudioEngine() {
  // The callback uses the renderer on SDL's thread, so it must have ended before anything is torn
  // down.
  CloseDevice();
  if (m_SdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // DetachFromEngine must not call Unregister on this engine: that would erase from the vector
  // being walked.
  for (AudioSource* s : m_Sources) s->DetachFromEngine();
  for (AudioListener* l : m_Listeners) l->DetachFromEngine();
  // A newer engine may have taken the slot; leave it alone then.
  if (s_Instance == this) s_Instance = nullptr;
}

int64_t AudioEngine::SecondsToFrames(double seconds) const {
  return int64_t(std::llround(seconds * SampleRate()));
}

bool AudioEngine::OpenDevice() {
  AlsaErrorSilencer quiet;  // the failure is said once below, not in ALSA's page of errors
  if (!m_SdlAudioInit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      quiet.StayQuiet();
      SaySilentOnce(SDL_GetError());
      return false;
    }
    m_SdlAudioInit = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(std::clamp(m_Settings.bufferFrames, 64, 8192));
  want.callback = &AudioEngine::Callback;
  want.userdata = this;
  // The final 0 allows no format changes: SDL converts if needed, and Callback can count on stereo
  // floats at the wanted rate.
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (m_Device == 0) {
    quiet.StayQuiet();
    SaySilentOnce(SDL_GetError());
    return false;
  }
  // SDL opens a device paused, so this call starts it; one reopened during a hold stays paused.
  SDL_PauseAudioDevice(m_Device, m_Held ? 1 : 0);
  return true;
}

void AudioEngine::CloseDevice() {
  if (m_Device == 0) return;
  SDL_CloseAudioDevice(m_Device);  // waits for a running callback to return
  m_Device = 0;
}

void AudioEngine::Callback(void* user, unsigned char* stream, int len) {
  auto* self = static_cast<AudioEngine*>(user);
  // len is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
  self->m_Renderer->Render(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

void AudioEngine::Hold(bool held) {
  if (held == m_Held) return;
  m_Held = held;
  // A held device stops asking for sound: every voice and the audio clock stop where they are and
  // go on from there when released.
  if (m_Device != 0) SDL_PauseAudioDevice(m_Device, held ? 1 : 0);
}

void AudioEngine::SetBufferSize(int frames) {
  if (frames == m_Settings.bufferFrames) return;
  m_Settings.bufferFrames = frames;
  if (m_Device == 0) return;
  CloseDevice();
  if (!OpenDevice()) m_Settings.headless = true;
}

void AudioEngine::RenderFrames(int frames, float* out) {
  if (frames <= 0 || m_Device != 0) return;
  FlushBacklog();
  if (!out) {
    // Mixing into scratch still moves the voices and the clock, and feeds the capture.
    m_Scratch.resize(size_t(frames) * 2);
    out = m_Scratch.data();
  }
  m_Renderer->Render(out, frames);
  // The limit is tested before the block is added, so the last block may run past it.
  if (m_Settings.capture && m_Captured.size() / 2 < m_Settings.captureLimitFrames)
    m_Captured.insert(m_Captured.end(), out, out + size_t(frames) * 2);
}

void AudioEngine::DrainCommands() {
  if (m_Device != 0) return;
  do {  // a backlog longer than the queue goes through in turns
    FlushBacklog();
    m_Renderer->ApplyCommands();
  } while (!m_Backlog.empty());
}

void AudioEngine::AdvanceMemoryOutput(float unscaledDelta) {
  m_PendingFrames += double(unscaledDelta) * SampleRate();
  // The fraction carries over: at 48000 Hz, frames of 1/144 s give 333, 333, then 334. The small
  // epsilon keeps a sum just under a whole number from losing a frame; the remainder may then be
  // slightly negative.
  const int frames = int(m_PendingFrames + 1e-6);
  m_PendingFrames -= frames;
  RenderFrames(frames);
}

int AudioEngine::AcquireVoice() {
  if (m_FreeVoices.empty()) {
    if (!m_SaidFull) Log::Warning("Audio: every voice is in use; new sources stay silent");
    m_SaidFull = true;
    return -1;
  }
  const int v = m_FreeVoices.back();
  m_FreeVoices.pop_back();
  return v;
}

uint64_t AudioEngine::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= AudioRenderer::kMaxVoices) return m_Seq;
  AudioCommand stop;
  stop.kind = AudioCommand::Kind::SetClip;  // stops and forgets the clip
  stop.voice = uint32_t(voice);
  // Sent before the voice is free again, so the stop precedes every command of the next owner. Its
  // number is the one to pass to Retire for data the voice was using.
  const uint64_t seq = Send(stop);
  m_FreeVoices.push_back(voice);
  return seq;
}

uint64_t AudioEngine::Send(AudioCommand c) {
  c.seq = ++m_Seq;
  FlushBacklog();
  // While older commands wait, a new one must queue behind them even if there is room.
  // CollectRetired relies on this order, as a consumed number stands for all those before it.
  if (!m_Backlog.empty() || !m_Queue->Push(c)) m_Backlog.push_back(c);
  return c.seq;
}

void AudioEngine::FlushBacklog() {
  size_t sent = 0;
  while (sent < m_Backlog.size() && m_Queue->Push(m_Backlog[sent])) ++sent;
  m_Backlog.erase(m_Backlog.begin(), m_Backlog.begin() + long(sent));
}

void AudioEngine::Retire(std::shared_ptr<const void> keep, uint64_t seq) {
  if (keep) m_Retired.emplace_back(seq, std::move(keep));
}

void AudioEngine::CollectRetired() {
  const uint64_t consumed = m_Renderer->ConsumedSeq();
  // With 41 consumed, entries 40 and 41 are released and 42 stays. The engine's references are
  // dropped here, not on the audio thread.
  std::erase_if(m_Retired, [consumed](const auto& r) { return r.first <= consumed; });
}

void AudioEngine::Register(AudioSource& source) {
  if (std::find(m_Sources.begin(), m_Sources.end(), &source) == m_Sources.end()) m_Sources.push_back(&source);
}

void AudioEngine::Unregister(AudioSource& source) { std::erase(m_Sources, &source); }

void AudioEngine::Register(AudioListener& listener) {
  if (std::find(m_Listeners.begin(), m_Listeners.end(), &listener) == m_Listeners.end())
    m_Listeners.push_back(&listener);
}

void AudioEngine::Unregister(AudioListener& listener) { std::erase(m_Listeners, &listener); }

void AudioEngine::Update(float unscaledDelta) {
  // Placement only shapes what is heard.
  if (!NeverMixed()) {
    SendListener(unscaledDelta);
    for (AudioSource* s : m_Sources) s->FlushPlacement(unscaledDelta);
  }
  FlushBacklog();
  CollectRetired();
}

void AudioEngine::SendListener(float dt) {
  if (m_Listeners.empty()) return;
  // Of several listeners, the earliest registered one still present is heard through.
  const Transform& t = m_Listeners.front()->GetTransform();
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetListener;
  c.a = t.Position();
  // Velocity from the last two positions: 0.5 units in 0.1 s is 5 per second. It is zero on the
  // first reading, which has no earlier position, and when dt is 0, which would divide by zero.
  c.b = m_ListenerKnown && dt > 0 ? (c.a - m_LastListenerPos) / dt : glm::vec3(0);
  c.c = t.Forward();
  c.d = t.Up();
  m_LastListenerPos = c.a;
  m_ListenerKnown = true;
  Send(c);
}
