/*
 * Keeps the component's wanted settings and playback state and sends changes to its mixer voice as
 * commands. The voice is taken on first need, and settings made before then are sent along with
 * it. Commands take effect later, so those that change the clip, playing or position record their
 * sequence number; state reads use the local values until the voice acknowledges that number and
 * the renderer's status from then on.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/SceneObject.h"

AudioSource::~AudioSource() {
  if (!m_Engine) return;
  m_Engine->Unregister(*this);
  if (m_Voice < 0) return;
  // The clip and curve may go once the audio thread has seen the release.
  const uint64_t seq = m_Engine->ReleaseVoice(m_Voice);
  m_Engine->Retire(m_Clip, seq);
  m_Engine->Retire(m_Curve, seq);
}

bool AudioSource::EnsureVoice() {
  // An engine already set means the attempt was made, so a source that got no voice does not try
  // again while attached. It also lets SendParams below call back in here without repeating the
  // setup.
  if (m_Engine) return m_Voice >= 0;
  m_Engine = AudioEngine::Instance();
  if (!m_Engine) return false;
  m_Voice = m_Engine->AcquireVoice();
  m_Engine->Register(*this);
  if (m_Voice < 0) return false;
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetClip;
  c.voice = uint32_t(m_Voice);
  c.clip = m_Clip.get();
  // Until this is consumed, the voice's status still speaks for its previous owner.
  m_StateSeq = m_Engine->Send(c);
  SendParams();
  return true;
}

// Clearing both lets a later EnsureVoice start over with a new engine and keeps the destructor
// from touching this one.
void AudioSource::DetachFromEngine() {
  m_Engine = nullptr;
  m_Voice = -1;
  m_Playing = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // The old clip is held here because the voice may still be reading it; it is retired with the
  // number of the command that replaces it.
  std::shared_ptr<AudioClip> old = std::move(m_Clip);
  m_Clip = std::move(clip);
  m_Playing = false;
  m_Cue = 0;
  if (!EnsureVoice()) return;
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetClip;
  c.voice = uint32_t(m_Voice);
  c.clip = m_Clip.get();
  m_StateSeq = m_Engine->Send(c);
  m_SentPosition = 0;
  m_Engine->Retire(std::move(old), m_StateSeq);
}

void AudioSource::SetVolume(float v) {
  m_Params.volume = std::max(0.0f, v);
  SendParams();
}
// Not clamped: a negative pitch plays backwards and 0 holds the position.
void AudioSource::SetPitch(float p) {
  m_Params.pitch = p;
  SendParams();
}
void AudioSource::SetLoop(bool loop) {
  m_Params.loop = loop;
  SendParams();
}
void AudioSource::SetMute(bool mute) {
  m_Params.mute = mute;
  SendParams();
}
void AudioSource::SetPriority(int priority) {
  m_Params.priority = std::clamp(priority, 0, 256);
  SendParams();
}
void AudioSource::SetOutputGroup(MixerGroupId group) {
  m_Params.group = group;
  SendParams();
}
void AudioSource::SetSpatialBlend(float blend) {
  m_Params.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  SendParams();
}
void AudioSource::SetDopplerLevel(float level) {
  m_Params.dopplerLevel = std::clamp(level, 0.0f, 5.0f);
  SendParams();
}
void AudioSource::SetSpread(float degrees) {
  m_Params.spread = std::clamp(degrees, 0.0f, 360.0f);
  SendParams();
}
void AudioSource::SetRolloffMode(RolloffMode mode) {
  m_Params.rolloff = mode;
  SendParams();
}
void AudioSource::SetMinDistance(float d) {
  m_Params.minDistance = std::max(0.0f, d);
  SendParams();
}
void AudioSource::SetMaxDistance(float d) {
  m_Params.maxDistance = std::max(0.0f, d);
  SendParams();
}
void AudioSource::SetCustomRolloffCurve(const RolloffCurve& curve) {
  // The new curve has to be sent before the old one is retired, since the voice reads it through a
  // raw pointer.
  std::shared_ptr<const RolloffCurve> old = std::move(m_Curve);
  m_Curve = std::make_shared<const RolloffCurve>(curve);
  const uint64_t seq = SendParams();
  if (m_Engine) m_Engine->Retire(std::move(old), seq);
}

uint64_t AudioSource::SendParams() {
  if (!EnsureVoice()) return 0;
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetParams;
  c.voice = uint32_t(m_Voice);
  c.params = m_Params;
  c.curve = m_Curve.get();
  return m_Engine->Send(c);
}

void AudioSource::Play() { StartAt(-1); }

void AudioSource::PlayDelayed(double seconds) {
  if (!EnsureVoice()) return;
  StartAt(m_Engine->ClockFrames() + m_Engine->SecondsToFrames(std::max(0.0, seconds)));
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!EnsureVoice()) return;
  StartAt(m_Engine->SecondsToFrames(std::max(0.0, dspTime)));
}

void AudioSource::StartAt(int64_t frame) {
  if (!EnsureVoice() || !m_Clip) return;
  // Sent ahead of Play so the first block is heard from the right place. The velocity is 0 because
  // the stored position may date from an earlier run, and a jump from it would sound as Doppler
  // shift.
  if (m_Params.spatialBlend > 0) {
    m_LastPlace = GetTransform().Position();
    SendPlace(glm::vec3(0));
  }
  AudioCommand c;
  c.kind = AudioCommand::Kind::Play;
  c.voice = uint32_t(m_Voice);
  c.frame = frame;
  c.position = m_Cue;
  m_StateSeq = m_Engine->Send(c);
  m_SentPosition = m_Cue;
  m_Playing = true;
  m_Cue = 0;
}

// Call it after Play, since starting a voice clears its end.
void AudioSource::SetScheduledEndTime(double dspTime) {
  if (!EnsureVoice()) return;
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetEnd;
  c.voice = uint32_t(m_Voice);
  c.frame = m_Engine->SecondsToFrames(std::max(0.0, dspTime));
  m_Engine->Send(c);
}

void AudioSource::Stop() {
  m_Playing = false;
  m_Cue = 0;
  if (!m_Engine || m_Voice < 0) return;
  AudioCommand c;
  c.kind = AudioCommand::Kind::Stop;
  c.voice = uint32_t(m_Voice);
  m_StateSeq = m_Engine->Send(c);
  m_SentPosition = 0;
}

bool AudioSource::IsPlaying() const {
  if (!m_Engine || m_Voice < 0) return false;
  const VoiceStatus& st = m_Engine->Status(m_Voice);
  // If Play was sent as number 42 and the voice has acknowledged 41, the status still describes
  // the time before it, so the request is the answer. m_Playing is not cleared when a clip runs
  // out, which is why it counts only until then.
  if (st.ackSeq.load(std::memory_order_acquire) < m_StateSeq) return m_Playing;
  return st.playing.load(std::memory_order_relaxed);
}

double AudioSource::CurrentFrame() const {
  if (!m_Engine || m_Voice < 0) return m_Cue;
  const VoiceStatus& st = m_Engine->Status(m_Voice);
  if (st.ackSeq.load(std::memory_order_acquire) < m_StateSeq) return m_Playing ? m_SentPosition : m_Cue;
  if (!st.playing.load(std::memory_order_relaxed)) return m_Cue;
  return st.position.load(std::memory_order_relaxed);
}

double AudioSource::Time() const {
  return m_Clip ? CurrentFrame() / m_Clip->Frequency() : 0.0;
}

int64_t AudioSource::TimeSamples() const { return int64_t(CurrentFrame()); }

void AudioSource::SetTimeSamples(int64_t frame) {
  const int64_t last = m_Clip ? std::max<int64_t>(m_Clip->Samples() - 1, 0) : 0;
  m_Cue = double(std::clamp<int64_t>(frame, 0, last));
  if (!EnsureVoice() || !IsPlaying()) return;
  AudioCommand c;
  c.kind = AudioCommand::Kind::Seek;
  c.voice = uint32_t(m_Voice);
  c.position = m_Cue;
  m_StateSeq = m_Engine->Send(c);
  m_SentPosition = m_Cue;  // the cue stays: a Play that follows starts from here too
}

void AudioSource::SetTime(double seconds) {
  SetTimeSamples(m_Clip ? int64_t(std::llround(seconds * m_Clip->Frequency())) : 0);
}

void AudioSource::FlushPlacement(float dt) {
  if (m_Voice < 0 || m_Params.spatialBlend <= 0 || !IsActiveAndEnabled() || !IsPlaying()) return;
  const glm::vec3 pos = GetTransform().Position();
  // Moving 0.5 units in 0.02 seconds gives 25 units per second; a frame of no time gives 0 instead
  // of dividing by zero.
  const glm::vec3 vel = dt > 0 ? (pos - m_LastPlace) / dt : glm::vec3(0);
  m_LastPlace = pos;
  // An object that comes to rest sends once more with velocity 0 and is then quiet.
  if (pos == m_SentPlace && vel == m_SentVelocity) return;
  SendPlace(vel);
}

void AudioSource::SendPlace(const glm::vec3& velocity) {
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetPlace;
  c.voice = uint32_t(m_Voice);
  c.a = m_LastPlace;
  c.b = velocity;
  m_SentPlace = c.a;
  m_SentVelocity = velocity;
  m_Engine->Send(c);
}

// The cue is reset too, so a Play after enabling starts from the beginning.
void AudioSource::OnDisabled() { Stop(); }
