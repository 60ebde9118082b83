#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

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
}  // namespace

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
