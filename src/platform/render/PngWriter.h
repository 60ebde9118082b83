#pragma once
// PngWriter: writes RGBA pixels as a PNG file (screenshots). Rows are given top row first.
#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
 public:
  // The encoded file; pixels holds width * height * 4 bytes.
  static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& pixels);
  // Writes the file; false with the reason in `error` (the file is left out rather than half written).
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                    std::string& error);
};
