#include "audio/Metadata.h"

#include "platform/data/FloatChars.h"

#include <charconv>
#include <cmath>

namespace {
// Shortest text that reads back to the same float, the way numbers are shown everywhere else.
std::string FloatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return FloatChars::Shortest(v);
}
}  // namespace

std::string Metadata::GetAllMetadataAsString() const {
  std::string s;
  s += filename + "\n";
  s += "Duration: " + FloatText(duration) + " s\n";
  s += "Size: " + std::to_string(fileBytes) + "\n";
  s += "Riff type ID: " + riffTypeID + "\n";
  s += "Compression code: " + std::to_string(compressionCode) + "\n";
  s += "Channel count: " + std::to_string(channelCount) + "\n";
  s += "Sample rate: " + std::to_string(sampleRate) + "\n";
  s += "Avg bytes per sec: " + std::to_string(avgBytesPerSec) + "\n";
  s += "Block align: " + std::to_string(blockAlign) + "\n";
  s += "Bitrate: " + std::to_string(bitRate) + "\n";
  s += "Sample count: " + std::to_string(sampleCount) + "\n";
  if (!cues || cues->empty()) return s + "No cues";
  s += "Cues:\n";
  for (const Cue& c : *cues)
    s += " - ID: " + std::to_string(c.ID) + " - Name: " + c.name.value_or("") +
         " - Position: " + std::to_string(c.position) + " - dataChunkID: " + std::to_string(c.dataChunkID) +
         "\n";
  return s;
}
