// libFuzzer target: any bytes as a wave file for the cue reader. It must return, without crashing,
// hanging or allocating beyond the input, and render whatever it found, with a length that is a
// number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "audio/Reader.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Log::SetConsoleOff();
    return true;
  }();
  (void)quiet;
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
  const Metadata m = Reader::ReadStream(stream, size, "fuzz.wav");
  const std::string text = m.GetAllMetadataAsString();
  if (m.cues && m.cues->size() > size / 24 + 1) __builtin_trap();  // more points than bytes to hold them
  // A length is a number. Only the Duration line says it: a cue's label is free text, and one that
  // reads "Duration: NaN" is the file's own business. That line comes right after the file's name.
  const size_t line = text.find('\n') + 1, lineEnd = text.find('\n', line);
  if (!std::isfinite(m.duration) || text.compare(line, lineEnd - line, "Duration: NaN s") == 0) __builtin_trap();
  return text.empty() ? 1 : 0;
}
