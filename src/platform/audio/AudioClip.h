#pragma once
// AudioClip: decoded sound data, samples interleaved by channel (one or two channels), at the rate
// the file was made in; the mixer resamples. Clips are immutable once made. A 16-bit file keeps its
// 16-bit samples (half the memory of floats; the music is minutes of it) and reads them as the
// same floats the decoder would have made; everything else is held as floats.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
 public:
  static constexpr int64_t kMaxSeconds = 15 * 60;  // longer files are cut here
  static constexpr float kPcm16Scale = 1.0f / 32768.0f;  // a 16-bit sample as a float in [-1, 1)

  // Decodes a file with libsndfile. Returns null and fills error when the file cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
  // A clip of the file's length, channels and rate without its samples: for a run that is never
  // mixed (it plays as silence, its voices keep time). The length is the header's, cut as Load cuts.
  static std::shared_ptr<AudioClip> LoadLengthOnly(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved);

  const std::string& Name() const { return m_Name; }
  int Channels() const { return m_Channels; }
  int Frequency() const { return m_Frequency; }
  int64_t Samples() const { return m_Frames; }  // frames per channel
  double Length() const { return m_Frequency > 0 ? double(m_Frames) / m_Frequency : 0; }
  bool HasSamples() const { return !m_Data.empty() || !m_Pcm16.empty(); }
  // The samples: floats (Data) or, for a clip read from a 16-bit file, 16-bit ones (Pcm16, else null).
  const float* Data() const { return m_Data.data(); }
  const int16_t* Pcm16() const { return m_Pcm16.empty() ? nullptr : m_Pcm16.data(); }
  float Sample(int64_t frame, int channel) const {
    const size_t at = size_t(frame * m_Channels + channel);
    return m_Pcm16.empty() ? m_Data[at] : float(m_Pcm16[at]) * kPcm16Scale;
  }

 private:
  std::string m_Name;
  int m_Channels = 1;
  int m_Frequency = 48000;
  int64_t m_Frames = 0;
  std::vector<float> m_Data;
  std::vector<int16_t> m_Pcm16;
};
