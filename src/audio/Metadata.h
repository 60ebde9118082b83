#pragma once
// Metadata: what the wave cue reader found in a WAVE or Broadcast WAVE file — its format, length and
// named cue points — and a multi-line text of it for display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/Cue.h"

struct Metadata {
  std::string filename;
  float duration = 0;
  uint64_t fileBytes = 0;  // RF64 files pass 4 GiB
  std::string riffTypeID;
  uint32_t compressionCode = 0;
  uint32_t channelCount = 0;
  uint32_t sampleRate = 0;
  uint32_t avgBytesPerSec = 0;
  uint32_t blockAlign = 0;
  uint32_t bitRate = 0;
  uint64_t sampleCount = 0;
  std::optional<std::vector<Cue>> cues;
  // The chunk walk stopped at its limit with part of the file still unread.
  bool cutShort = false;

  // The record as lines of text; control characters in the texts taken from the file (and in the
  // file's name) are escaped, as \n, \t or \x1b.
  std::string GetAllMetadataAsString() const;
};
