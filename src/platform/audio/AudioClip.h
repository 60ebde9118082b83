#pragma once
// AudioClip: decoded sound data, samples interleaved by channel (one or two channels), at the rate
// the file was made in; the mixer resamples. Clips are immutable once made. A 16-bit file keeps its
// 16-bit samples (half the memory of floats; the music is minutes of it) and reads them as the
// same floats the decoder would have made; everything else is held as floats. A streamed clip (the
// music: three layers of half a minute each) holds none of it: the mixer reads it from the file a
// chunk at a time through a StreamCursor, and gets the very samples a whole clip would have given.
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
  // Opens a 16-bit file of one or two channels to be read as it plays, keeping a few chunks of it
  // decoded; any other file is decoded whole as Load does. The mixer reads a streamed clip through
  // a StreamCursor; one mixer at a time may play it (each session loads its own music).
  static std::shared_ptr<AudioClip> Stream(const std::string& path, std::string* error = nullptr);
  // A clip of the file's length, channels and rate without its samples: for a run that is never
  // mixed (it plays as silence, its voices keep time). The length is the header's, cut as Load cuts.
  static std::shared_ptr<AudioClip> LoadLengthOnly(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved);

  AudioClip();
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return m_Name; }
  int Channels() const { return m_Channels; }
  int Frequency() const { return m_Frequency; }
  int64_t Samples() const { return m_Frames; }  // frames per channel
  double Length() const { return m_Frequency > 0 ? double(m_Frames) / m_Frequency : 0; }
  bool Streamed() const { return m_Stream != nullptr; }
  bool HasSamples() const { return !m_Data.empty() || !m_Pcm16.empty() || Streamed(); }
  // The samples: floats (Data) or, for a clip read from a 16-bit file, 16-bit ones (Pcm16, else null).
  // A streamed clip has neither.
  const float* Data() const { return m_Data.data(); }
  const int16_t* Pcm16() const { return m_Pcm16.empty() ? nullptr : m_Pcm16.data(); }
  float Sample(int64_t frame, int channel) const {
    const size_t at = size_t(frame * m_Channels + channel);
    if (m_Stream) return StreamedSample(int64_t(at));
    return m_Pcm16.empty() ? m_Data[at] : float(m_Pcm16[at]) * kPcm16Scale;
  }

  // Reads a streamed clip's interleaved samples by index, as the mixer walks it: a chunk is decoded
  // when the walk enters it, and stays while it is among the last few used.
  class StreamCursor {
   public:
    explicit StreamCursor(const AudioClip& clip) : m_Clip(clip) {}
    float operator()(int64_t k) {
      if (k < m_First || k >= m_End) m_Window = m_Clip.Window(k, m_First, m_End);
      return float(m_Window[k - m_First]) * kPcm16Scale;
    }

   private:
    const AudioClip& m_Clip;
    const int16_t* m_Window = nullptr;
    int64_t m_First = 0, m_End = 0;
  };

 private:
  struct StreamState;
  // The decoded chunk that holds interleaved sample k, and the sample indices [first, end) it covers.
  // The pointer stays good until the next call.
  const int16_t* Window(int64_t k, int64_t& first, int64_t& end) const;
  float StreamedSample(int64_t k) const;

  std::string m_Name;
  int m_Channels = 1;
  int m_Frequency = 48000;
  int64_t m_Frames = 0;
  std::vector<float> m_Data;
  std::vector<int16_t> m_Pcm16;
  std::unique_ptr<StreamState> m_Stream;
};
