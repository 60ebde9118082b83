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
  // damaged file may claim far more than it holds.
  const int64_t limit = int64_t(info.samplerate) * kMaxSeconds;
  const int64_t block = 65536;
  std::vector<float> data;
  int64_t frames = 0;
  while (frames < limit) {
    data.resize(size_t(frames + block) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(file, data.data() + frames * info.channels, block);
    if (got <= 0) break;
    frames += got;
  }
  sf_close(file);
  frames = std::min(frames, limit);
  data.resize(size_t(frames) * size_t(info.channels));
  int channels = info.channels;
  if (channels > 2) {
    data = ToStereoAtMost(data, channels, frames);
    channels = 2;
  }
  return FromSamples(std::filesystem::path(path).stem().string(), channels, info.samplerate,
                     std::move(data));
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
