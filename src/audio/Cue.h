#pragma once
// Cue: one cue point of a wave file — its identifier, the label that names that identifier, its
// position in samples (the sample offset for a point in the data chunk, where every writer fills it
// in) and the four-character code of the chunk it points into, read as a little-endian number.
#include <cstdint>
#include <optional>
#include <string>

struct Cue {
  uint32_t ID = 0;
  std::optional<std::string> name;
  uint32_t position = 0;
  uint32_t dataChunkID = 0;
};
