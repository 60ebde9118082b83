#pragma once
// WaveWriter: writes mono 16-bit PCM as a Broadcast Wave file — format, broadcast extension, data,
// cue points and their labels — so that the game's reader and any audio editor see the markers.
#include <cstdint>
#include <string>
#include <vector>

struct CuePoint {
  uint32_t id;
  uint32_t position;  // sample frame
  std::string label;
};

class WaveWriter {
 public:
  static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    const std::vector<CuePoint>& cues, const std::string& description, std::string* error);
};
