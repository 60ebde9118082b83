/*
 * Each level is averaged from the one before it, so the source pixels are read for the first level
 * only. A source of 1 x 1, a side below 1 or a buffer too short for its size gives an empty chain.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

std::vector<MipLevel> MakeMipChain(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<MipLevel> chain;
  if (width < 1 || height < 1 || pixels.size() < size_t(width) * size_t(height) * 4) return chain;
  const std::vector<uint8_t>* src = &pixels;
  int w = width, h = height;
  while (w > 1 || h > 1) {
    MipLevel level;
    level.width = std::max(1, w / 2);
    level.height = std::max(1, h / 2);
    level.pixels.resize(size_t(level.width) * size_t(level.height) * 4);
    for (int y = 0; y < level.height; ++y)
      for (int x = 0; x < level.width; ++x) {
        // An odd last row or column folds into its neighbour; a side of 1 stays 1.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        uint8_t* out = &level.pixels[(size_t(y) * size_t(level.width) + size_t(x)) * 4];
        for (size_t c = 0; c < 4; ++c) {
          auto at = [&](int sx, int sy) { return unsigned((*src)[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + c]); };
          // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives 1, where plain
          // division would give 0.
          out[c] = uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    chain.push_back(std::move(level));
    // Set again after each push_back, which may move the levels already stored.
    src = &chain.back().pixels;
    w = chain.back().width;
    h = chain.back().height;
  }
  return chain;
}
