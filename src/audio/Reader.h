#pragma once
// Reader: the wave cue reader. It walks the RIFF chunks of a WAVE or Broadcast WAVE file with
// little-endian helpers and returns the format, length and labelled cue points, so that music
// sections can be laid out from markers placed in an audio editor. Every size in the file is
// distrusted: reads stop at the end of the file and nothing is allocated beyond what it holds.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "audio/Metadata.h"

class Reader {
 public:
  static std::optional<Metadata> GetMetadata(const std::string& path);
  // The same walk over a stream holding a whole file of size bytes (the fuzzer's entry).
  static Metadata ReadStream(std::istream& stream, uint64_t size, std::string filename);

  // Little-endian helpers, each reading the next bytes; bytes past the end read as zero.
  static uint32_t GetUInt(std::istream& stream, int byteNum);
  static uint8_t GetByte(std::istream& stream);
  static int16_t GetInt16(std::istream& stream);
  static int32_t GetInt24(std::istream& stream);  // three bytes as the upper three of an int32
  static int32_t GetInt32(std::istream& stream);
  static float GetFloat(std::istream& stream);
  // byteNum bytes as UTF-8 (invalid bytes become U+FFFD), NULs trimmed from both ends.
  static std::string GetString(std::istream& stream, uint64_t byteNum);

  static constexpr int kMaxChunks = 1001;
};
