#pragma once
// MipChain: the smaller copies of an RGBA texture that smooth filtering samples from at a distance,
// made on the CPU. Asking the driver to make them renders into the texture; a software GPU then
// flushes and waits for the whole frame so far each time a frame first samples it.
#include <cstdint>
#include <vector>

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, rows top to bottom as in the source
};

// Levels 1 and up (level 0 is the texture itself), each half the size of the one before (rounded
// down, at least 1) down to 1 x 1, every texel the mean of the 2 x 2 texels it covers.
std::vector<MipLevel> MakeMipChain(int width, int height, const std::vector<uint8_t>& pixels);
