#include "audio/Metadata.h"

#include "platform/data/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// Shortest text that reads back to the same float, the way numbers are shown everywhere else.
std::string FloatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return FloatChars::Shortest(v);
}

// Text from the file (labels, the form type) and the file's name shown as they are, but with their
// control characters escaped: a label is a line of the listing, and must neither break it nor
// send the terminal an escape sequence. The C1 controls (U+0080 to U+009F) count too.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    char escaped[8];
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b < 0x20 || b == 0x7f) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      out += escaped;
    } else if (b == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
      out += escaped;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

std::string Metadata::GetAllMetadataAsString() const {
  std::string s;
  s += Printable(filename) + "\n";
  s += "Duration: " + FloatText(duration) + " s\n";
  s += "Size: " + std::to_string(fileBytes) + "\n";
  s += "Riff type ID: " + Printable(riffTypeID) + "\n";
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
    s += " - ID: " + std::to_string(c.ID) + " - Name: " + Printable(c.name.value_or("")) +
         " - Position: " + std::to_string(c.position) + " - dataChunkID: " + std::to_string(c.dataChunkID) +
         "\n";
  return s;
}
