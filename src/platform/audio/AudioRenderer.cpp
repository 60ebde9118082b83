/*
 * Turns queued commands and voice state into stereo frames, in blocks of at most 512. Render first
 * applies the waiting commands, then for each block picks the audible voices, adds them to their
 * groups' buses, and runs the buses through filter and gain into the output. The clock moves on
 * once a block is mixed, so start and end frames are compared with the block's first frame. Other
 * threads read the atomic status, clock and consumed sequence, not the voices themselves.
 */
#include "platform/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/RolloffCurve.h"

namespace {
constexpr float kSpeedOfSound = 343.0f;

float DbToGain(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }
}  // namespace

AudioRenderer::AudioRenderer(int sampleRate, CommandQueue& queue)
    : m_Rate(sampleRate > 0 ? sampleRate : 48000),
      m_Queue(queue),
      m_Voices(kMaxVoices),
      m_Status(new VoiceStatus[kMaxVoices]),
      m_Audible(kMaxVoices, 1),
      m_Bus(size_t(kMixerGroupCount) * kBlock * 2, 0.0f) {
  // A voice is listed at most once, so this capacity is enough and push_back on the audio thread
  // does not allocate.
  m_Active.reserve(kMaxVoices);
  m_Order.reserve(kMaxVoices);
}

void AudioRenderer::Render(float* out, int frames) {
  Drain();
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    MixBlock(out, n);
    out += n * 2;
    frames -= n;
  }
}

void AudioRenderer::Drain() {
  AudioCommand c;
  uint64_t last = m_Consumed.load(std::memory_order_relaxed);
  while (m_Queue.Pop(c)) {
    Apply(c);
    last = c.seq;
  }
  // Stored after the commands have taken effect, so a reader that sees this number knows the
  // commands up to it have been applied.
  m_Consumed.store(last, std::memory_order_release);
}

void AudioRenderer::Apply(const AudioCommand& c) {
  using K = AudioCommand::Kind;
  switch (c.kind) {
    case K::SetListener:
      m_Listener = {c.a, c.b, c.c, c.d};
      return;
    case K::GroupCutoff:
      m_Groups[int(c.group)].filter.SetCutoff(c.value, m_Rate);
      return;
    case K::GroupVolume:
      m_Groups[int(c.group)].volumeDb = c.value;
      m_Groups[int(c.group)].gain = DbToGain(c.value);
      return;
    default:
      break;
  }
  if (c.voice >= uint32_t(kMaxVoices)) return;
  Voice& v = m_Voices[c.voice];
  switch (c.kind) {
    case K::SetClip:
      StopVoice(int(c.voice));
      v.clip = c.clip;
      break;
    case K::SetParams:
      v.p = c.params;
      v.curve = c.curve;
      break;
    case K::Play:
      StartVoice(int(c.voice), c);
      break;
    case K::Stop:
      StopVoice(int(c.voice));
      break;
    case K::Seek:
      v.pos = v.clip ? std::clamp(c.position, 0.0, double(std::max<int64_t>(v.clip->Samples() - 1, 0))) : 0;
      break;
    case K::SetEnd:
      v.endFrame = c.frame < 0 ? INT64_MAX : c.frame;
      break;
    case K::SetPlace:
      v.place = c.a;
      v.velocity = c.b;
      break;
    default:
      break;
  }
  Publish(int(c.voice));
  // Release order after Publish: a reader that loads this number with acquire also sees the
  // playing flag and position the command left.
  m_Status[c.voice].ackSeq.store(c.seq, std::memory_order_release);
}

void AudioRenderer::StartVoice(int index, const AudioCommand& c) {
  Voice& v = m_Voices[index];
  if (!v.clip || v.clip->Samples() == 0) {
    StopVoice(index);
    return;
  }
  const double lastFrame = double(v.clip->Samples() - 1);
  v.pos = std::clamp(c.position, 0.0, lastFrame);
  if (v.p.pitch < 0 && v.pos == 0) v.pos = lastFrame;  // a reversed clip starts from its end
  v.playing = true;
  v.fresh = true;
  // A frame of -1, or one already past, starts with the next block mixed; the clip is not skipped
  // ahead to catch up.
  v.startFrame = c.frame;
  // Clears the end left from an earlier run, so a SetEnd has to come after its Play.
  v.endFrame = INT64_MAX;
  if (!v.listed) {
    v.listed = true;
    m_Active.push_back(index);
  }
}

// The voice stays in m_Active until MixBlock sweeps it; removing it here would break the loop that
// calls MixVoice.
void AudioRenderer::StopVoice(int index) {
  Voice& v = m_Voices[index];
  v.playing = false;
  v.pos = 0;
  v.startFrame = -1;
  v.endFrame = INT64_MAX;
  Publish(index);
}

void AudioRenderer::Publish(int index) {
  const Voice& v = m_Voices[index];
  m_Status[index].position.store(v.pos, std::memory_order_relaxed);
  m_Status[index].playing.store(v.playing, std::memory_order_relaxed);
}

void AudioRenderer::MixBlock(float* out, int frames) {
  std::fill(m_Bus.begin(), m_Bus.end(), 0.0f);
  ChooseAudible();
  for (int index : m_Active)
    if (m_Voices[index].playing) MixVoice(index, frames, m_Audible[index] != 0);
  std::erase_if(m_Active, [this](int i) {
    if (m_Voices[i].playing) return false;
    m_Voices[i].listed = false;
    return true;
  });
  FinishGroups(out, frames);
  m_Clock.fetch_add(frames, std::memory_order_acq_rel);
  for (int index : m_Active) Publish(index);
}

void AudioRenderer::ChooseAudible() {
  const int limit = m_MaxAudible.load(std::memory_order_relaxed);
  if (int(m_Active.size()) <= limit) {
    for (int index : m_Active) m_Audible[index] = 1;
    return;
  }
  m_Order.assign(m_Active.begin(), m_Active.end());
  auto byPriority = [this](int a, int b) {
    const int pa = m_Voices[a].p.priority, pb = m_Voices[b].p.priority;
    return pa != pb ? pa < pb : a < b;
  };
  // Only the split matters, so a full sort is not needed. With 130 voices and a limit of 128, the
  // two with the highest priority numbers lose; equal numbers favour the lower voice index.
  std::nth_element(m_Order.begin(), m_Order.begin() + limit, m_Order.end(), byPriority);
  for (size_t i = 0; i < m_Order.size(); ++i) m_Audible[m_Order[i]] = i < size_t(limit);
}

void AudioRenderer::MixVoice(int index, int n, bool audible) {
  Voice& v = m_Voices[index];
  const int64_t t0 = m_Clock.load(std::memory_order_relaxed);
  if (!v.clip || v.endFrame <= t0) {
    StopVoice(index);
    return;
  }
  int first = 0, last = n;
  if (v.startFrame > t0) {
    if (v.startFrame >= t0 + n) return;  // scheduled for a later block
    // At clock 1024 with 512 frames, a start at 1100 gives first 76, and an end at 1300 gives last
    // 276, so 200 frames are mixed.
    first = int(v.startFrame - t0);
  }
  // An end exactly on the block's closing boundary plays this block whole; the endFrame test above
  // stops the voice in the next one.
  const bool endsHere = v.endFrame < t0 + n;
  if (endsHere) last = int(v.endFrame - t0);
  if (last <= first) {
    if (endsHere) StopVoice(index);
    return;
  }

  float targetL, targetR;
  double pitchFactor;
  Spatialize(v, targetL, targetR, pitchFactor);
  if (v.p.mute || !audible) targetL = targetR = 0;
  // A new run takes its level at once; otherwise the ramp would start from the gain of the
  // previous run.
  if (v.fresh) {
    v.gainL = targetL;
    v.gainR = targetR;
    v.fresh = false;
  }
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875
  // without Doppler. A negative pitch runs it backwards.
  const double step = double(v.p.pitch) * pitchFactor * v.clip->Frequency() / m_Rate;
  const int count = last - first;
  const float dl = (targetL - v.gainL) / float(count), dr = (targetR - v.gainR) / float(count);
  // A clip of its length only (a run that is never mixed) keeps time as silence.
  const bool silent = !audible || !v.clip->HasSamples() || (targetL == 0 && targetR == 0 && v.gainL == 0 && v.gainR == 0);
  float* bus = &m_Bus[size_t(int(v.p.group)) * kBlock * 2];
  const int64_t frames = v.clip->Samples();
  const double length = double(frames);
  const int channels = v.clip->Channels();
  float gl = v.gainL, gr = v.gainR;
  double pos = v.pos;
  bool ended = false;
  // The clip keeps 16-bit files as they came (half the memory of floats); a sample reads the same
  // either way, and so does a streamed clip's (the music), read from its file a chunk at a time.
  auto mix = [&](auto At) {
    int i = first;
    while (i < last && !ended) {
      // Frames that stay clear of the clip's last frame need no edge checks: mix them in one run.
      int run = 0;
      // The last frame of the run must still have a right-hand neighbour. With length 100, pos
      // 95.5 and step 1, floor(3.5) gives 3 frames, at 95.5, 96.5 and 97.5. The minimum is taken
      // as doubles because a tiny step makes a quotient too large for int. A zero or negative step
      // leaves run at 0 and takes the edge path frame by frame.
      if (step > 0 && pos < length - 1) run = int(std::min(double(last - i), std::floor((length - 1 - pos) / step)));
      if (run > 0) {
        const int end = i + run;
        if (silent) {
          for (; i < end; ++i) pos += step;
        } else if (channels == 1) {
          for (; i < end; ++i) {
            const int64_t i0 = int64_t(pos);
            const float a = At(i0);
            const float s = a + (At(i0 + 1) - a) * float(pos - double(i0));
            bus[i * 2] += s * gl;
            bus[i * 2 + 1] += s * gr;
            gl += dl;
            gr += dr;
            pos += step;
          }
        } else {
          for (; i < end; ++i) {
            const int64_t i0 = int64_t(pos);
            const float frac = float(pos - double(i0));
            const float al = At(i0 * 2), ar = At(i0 * 2 + 1);
            bus[i * 2] += (al + (At(i0 * 2 + 2) - al) * frac) * gl;
            bus[i * 2 + 1] += (ar + (At(i0 * 2 + 3) - ar) * frac) * gr;
            gl += dl;
            gr += dr;
            pos += step;
          }
        }
        continue;
      }
      // One frame at the edge of the clip: wrap or end.
      if (!silent) {
        const int64_t i0 = int64_t(pos);
        const float frac = float(pos - double(i0));
        int64_t i1 = i0 + 1;
        if (i1 >= frames) i1 = v.p.loop ? 0 : i0;
        if (channels == 1) {
          const float a = At(i0);
          const float s = a + (At(i1) - a) * frac;
          bus[i * 2] += s * gl;
          bus[i * 2 + 1] += s * gr;
        } else {
          const float al = At(i0 * 2), ar = At(i0 * 2 + 1);
          bus[i * 2] += (al + (At(i1 * 2) - al) * frac) * gl;
          bus[i * 2 + 1] += (ar + (At(i1 * 2 + 1) - ar) * frac) * gr;
        }
        gl += dl;
        gr += dr;
      }
      ++i;
      pos += step;
      if (pos >= length || pos < 0) {
        if (!v.p.loop) {
          ended = true;
          break;
        }
        // fmod covers a step longer than the whole clip but keeps the sign, so a backward loop
        // needs the correction: -0.5 in a clip of 100 becomes 99.5.
        pos = std::fmod(pos, length);
        if (pos < 0) pos += length;
      }
    }
  };
  if (v.clip->Streamed()) {
    mix(AudioClip::StreamCursor(*v.clip));
  } else if (const int16_t* pcm = v.clip->Pcm16()) {
    mix([pcm](int64_t k) { return float(pcm[k]) * AudioClip::kPcm16Scale; });
  } else {
    const float* data = v.clip->Data();
    mix([data](int64_t k) { return data[k]; });
  }
  v.gainL = targetL;
  v.gainR = targetR;
  v.pos = pos;
  if (ended || endsHere) StopVoice(index);
}

void AudioRenderer::Spatialize(const Voice& v, float& left, float& right, double& pitchFactor) const {
  float gain = v.p.volume;
  float pan = 0;
  pitchFactor = 1;
  const float blend = std::clamp(v.p.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    const glm::vec3 rel = v.place - m_Listener.pos;
    const float d = glm::length(rel);
    // Blend moves between no attenuation and full: an attenuation of 0.2 at blend 0.5 scales the
    // gain by 0.6.
    gain *= 1 + (Attenuation(v, d) - 1) * blend;
    if (d > 1e-4f) {
      const glm::vec3 dir = rel / d;
      // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0), so a positive x is to the
      // right.
      const glm::vec3 rightAxis = glm::cross(m_Listener.up, m_Listener.forward);
      const float rl = glm::length(rightAxis);
      const float x = rl > 1e-6f ? glm::dot(dir, rightAxis / rl) : 0;
      // Spread widens the source: at 180 degrees it sits in the middle, past that it turns round.
      pan = x * (1 - std::clamp(v.p.spread, 0.0f, 360.0f) / 180.0f) * blend;
      const float k = v.p.dopplerLevel * blend;
      if (k > 0) {
        const float away = glm::dot(v.velocity, dir);
        const float toward = glm::dot(m_Listener.vel, dir);
        // dir points from listener to source, so a source approaching at 34.3 has away -34.3 and f
        // is 343 / 308.7, about 1.11.
        const double f = std::clamp(double(kSpeedOfSound + toward) / double(kSpeedOfSound + away), 0.25, 4.0);
        // A level above 1 exaggerates the shift; f 0.25 at k 5 would give -2.75, and the floor at
        // 0 keeps Doppler from reversing the clip.
        pitchFactor = std::max(0.0, 1 + (f - 1) * k);
      }
    }
  }
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0.25 gives left 0.75 and right 1, and a centred source
  // keeps full gain on both.
  left = gain * std::min(1.0f, 1 - pan);
  right = gain * std::min(1.0f, 1 + pan);
}

float AudioRenderer::Attenuation(const Voice& v, float d) const {
  // The floors keep the divisions below away from zero and max from falling under min.
  const float mn = std::max(v.p.minDistance, 1e-4f);
  const float mx = std::max(v.p.maxDistance, mn);
  switch (v.p.rolloff) {
    case RolloffMode::Logarithmic:
      return d <= mn ? 1.0f : mn / std::min(d, mx);
    case RolloffMode::Linear:
      if (d <= mn) return 1.0f;
      if (d >= mx || mx <= mn) return 0.0f;
      return (mx - d) / (mx - mn);
    case RolloffMode::Custom:
      return std::max(0.0f, (v.curve ? *v.curve : m_DefaultCurve).Evaluate(d / mx));
  }
  return 1.0f;
}

void AudioRenderer::FinishGroups(float* out, int frames) {
  float* master = m_Bus.data();
  // The three groups feed the master bus, which goes last.
  for (int g : {1, 2, 3, 0}) {
    Group& group = m_Groups[g];
    float* bus = &m_Bus[size_t(g) * kBlock * 2];
    group.filter.Process(bus, frames);
    float gain = group.appliedGain;
    const float step = (group.gain - gain) / float(frames);
    float* target = g == 0 ? out : master;
    for (int i = 0; i < frames; ++i) {
      if (g == 0) {
        // The master overwrites the output and is the one place where samples are limited; group
        // buses may exceed 1 before it.
        target[i * 2] = std::clamp(bus[i * 2] * gain, -1.0f, 1.0f);
        target[i * 2 + 1] = std::clamp(bus[i * 2 + 1] * gain, -1.0f, 1.0f);
      } else {
        target[i * 2] += bus[i * 2] * gain;
        target[i * 2 + 1] += bus[i * 2 + 1] * gain;
      }
      gain += step;
    }
    group.appliedGain = group.gain;
  }
}
