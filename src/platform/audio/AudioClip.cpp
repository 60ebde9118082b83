#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

namespace {
// More than two channels are folded to the first two: the mixer's output is stereo.
std::vector<float> ToStereoAtMost(const std::vector<float>& in, int channels, int64_t frames) {
  std::vector<float> out(size_t(frames) * 2);
  for (int64_t f = 0; f < frames; ++f) {
    out[size_t(f * 2)] = in[size_t(f * channels)];
    out[size_t(f * 2 + 1)] = in[size_t(f * channels + 1)];
  }
  return out;
}

// Reads every frame up to `limit`, in blocks, into one vector sized for what the header expects.
template <typename Sample, typename Reader>
std::vector<Sample> ReadAll(SNDFILE* file, int channels, int64_t limit, size_t expected, Reader read) {
  const int64_t block = 65536;
  std::vector<Sample> data;
  data.reserve(expected);
  std::vector<Sample> chunk(size_t(block) * size_t(channels));
  int64_t frames = 0;
  while (frames < limit) {
    const sf_count_t got = read(file, chunk.data(), std::min(block, limit - frames));
    if (got <= 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got * channels));
    frames += got;
  }
  data.shrink_to_fit();
  return data;
}
// A streamed clip decodes this many frames at a time and keeps the last few chunks it used: two
// voices of one clip in a crossfade, each crossing from one chunk into the next, find theirs.
constexpr int64_t kChunkFrames = 8192;
constexpr int kChunkSlots = 4;
}  // namespace

struct AudioClip::StreamState {
  std::mutex mutex;  // the file handle: the mixer reads chunks, Sample may read from another thread
  SNDFILE* file = nullptr;
  struct Slot {
    int64_t chunk = -1;
    uint64_t used = 0;
    std::vector<int16_t> samples;
  };
  std::array<Slot, kChunkSlots> slots;
  uint64_t uses = 0;

  ~StreamState() {
    if (file) sf_close(file);
  }
  // Reads `frames` frames from `frame` on into out, with silence past what the file holds.
  void Read(int64_t frame, int64_t frames, int channels, int16_t* out) {
    std::lock_guard<std::mutex> lock(mutex);
    sf_count_t got = 0;
    if (sf_seek(file, frame, SEEK_SET) == frame) got = std::max<sf_count_t>(0, sf_readf_short(file, out, frames));
    std::fill(out + got * channels, out + frames * channels, int16_t(0));
  }
};

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Stream(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  const bool pcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 && info.channels >= 1 &&
                     info.channels <= 2 && info.samplerate >= 1 && info.seekable;
  // The header's count is the clip's length here; a damaged file that holds less plays silence
  // for the rest. It is cut at the same limit as a clip read whole.
  const int64_t frames = std::min<int64_t>(info.frames, int64_t(info.samplerate) * kMaxSeconds);
  if (!pcm16 || frames <= 0) {
    sf_close(file);
    return Load(path, error);
  }
  auto clip = std::make_shared<AudioClip>();
  clip->m_Name = std::filesystem::path(path).stem().string();
  clip->m_Channels = info.channels;
  clip->m_Frequency = info.samplerate;
  clip->m_Frames = frames;
  clip->m_Stream = std::make_unique<StreamState>();
  clip->m_Stream->file = file;
  for (StreamState::Slot& slot : clip->m_Stream->slots) slot.samples.resize(size_t(kChunkFrames * info.channels));
  return clip;
}

const int16_t* AudioClip::Window(int64_t k, int64_t& first, int64_t& end) const {
  StreamState& s = *m_Stream;
  const int64_t span = kChunkFrames * m_Channels;
  const int64_t chunk = k / span;
  StreamState::Slot* slot = &s.slots[0];
  for (StreamState::Slot& candidate : s.slots) {
    if (candidate.chunk == chunk) {
      slot = &candidate;
      break;
    }
    if (candidate.used < slot->used) slot = &candidate;
  }
  if (slot->chunk != chunk) {
    s.Read(chunk * kChunkFrames, kChunkFrames, m_Channels, slot->samples.data());
    slot->chunk = chunk;
  }
  slot->used = ++s.uses;
  first = chunk * span;
  end = first + span;
  return slot->samples.data();
}

float AudioClip::StreamedSample(int64_t k) const {
  int16_t frame[2] = {0, 0};
  m_Stream->Read(k / m_Channels, 1, m_Channels, frame);
  return float(frame[k % m_Channels]) * kPcm16Scale;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 64 || info.samplerate < 1) {
    sf_close(file);
    if (error) *error = "unusable audio file " + path;
    return nullptr;
  }
  // Read in blocks up to a length limit rather than trusting the frame count in the header: a
  // damaged file may claim far more than it holds. The header's count only sizes the clip up front
  // (no more samples than the file has bytes), so that a sound of a minute is not held twice over
  // in spare capacity.
  const int64_t limit = int64_t(info.samplerate) * kMaxSeconds;
  std::error_code sizeError;
  const uintmax_t bytes = std::filesystem::file_size(path, sizeError);
  const size_t expected =
      info.frames > 0 && !sizeError
          ? size_t(std::min<uintmax_t>(uintmax_t(std::min<int64_t>(info.frames, limit)) * uintmax_t(info.channels), bytes))
          : 0;
  const std::string name = std::filesystem::path(path).stem().string();
  const bool pcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 && info.channels <= 2;
  if (pcm16) {
    std::vector<int16_t> data = ReadAll<int16_t>(file, info.channels, limit, expected, sf_readf_short);
    sf_close(file);
    auto clip = std::make_shared<AudioClip>();
    clip->m_Name = name;
    clip->m_Channels = info.channels;
    clip->m_Frequency = info.samplerate;
    clip->m_Frames = int64_t(data.size()) / info.channels;
    clip->m_Pcm16 = std::move(data);
    return clip;
  }
  std::vector<float> data = ReadAll<float>(file, info.channels, limit, expected, sf_readf_float);
  sf_close(file);
  const int64_t frames = int64_t(data.size()) / info.channels;
  int channels = info.channels;
  if (channels > 2) {
    data = ToStereoAtMost(data, channels, frames);
    channels = 2;
  }
  return FromSamples(name, channels, info.samplerate, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::LoadLengthOnly(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  sf_close(file);
  if (info.channels < 1 || info.channels > 64 || info.samplerate < 1) {
    if (error) *error = "unusable audio file " + path;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->m_Name = std::filesystem::path(path).stem().string();
  clip->m_Channels = info.channels >= 2 ? 2 : 1;
  clip->m_Frequency = info.samplerate;
  clip->m_Frames = std::clamp<int64_t>(info.frames, 0, int64_t(info.samplerate) * kMaxSeconds);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
  auto clip = std::make_shared<AudioClip>();
  clip->m_Name = std::move(name);
  clip->m_Channels = channels == 2 ? 2 : 1;
  clip->m_Frequency = frequency > 0 ? frequency : 48000;
  clip->m_Frames = int64_t(interleaved.size()) / clip->m_Channels;
  interleaved.resize(size_t(clip->m_Frames * clip->m_Channels));
  clip->m_Data = std::move(interleaved);
  return clip;
}
