/*
 * Decode walks the chunks after the signature, joins the compressed data, inflates it and strips
 * the filter byte from each row; ReadFile loads a whole file and hands it to Decode. Results come
 * back through the reference arguments and count only when the return value is true.
 */
#pragma once
// Reads back the PNG files the screenshot writer makes (8-bit RGBA, unfiltered rows), checking
// every chunk's CRC. Enough for tests; not a general PNG reader.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PngReader {
inline uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

inline bool Decode(const std::vector<uint8_t>& png, int& w, int& h, std::vector<uint8_t>& pixels) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) return false;
  std::vector<uint8_t> idat;
  // Twelve bytes are a chunk's fixed cost: length, type and CRC, four each. A 13-byte IHDR
  // therefore takes 25 bytes.
  for (size_t i = 8; i + 12 <= png.size();) {
    const uint32_t n = Read32(&png[i]);
    const uint8_t* type = &png[i + 4];
    // The CRC covers the type and the data but not the length, hence n + 4 bytes from the type.
    if (crc32(0, type, n + 4) != Read32(&png[i + 8 + n])) return false;
    if (!std::memcmp(type, "IHDR", 4)) w = int(Read32(type + 4)), h = int(Read32(type + 8));
    // One zlib stream may be spread over several IDAT chunks, so they are joined in file order
    // before inflating.
    if (!std::memcmp(type, "IDAT", 4)) idat.insert(idat.end(), type + 4, type + 4 + n);
    if (!std::memcmp(type, "IEND", 4)) break;
    i += 12 + n;
  }
  std::vector<uint8_t> raw(size_t(w * 4 + 1) * size_t(h));
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, idat.data(), uLong(idat.size())) != Z_OK || size != raw.size()) return false;
  pixels.clear();
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &raw[size_t(y) * size_t(w * 4 + 1)];
    if (row[0] != 0) return false;
    pixels.insert(pixels.end(), row + 1, row + 1 + w * 4);
  }
  return true;
}


inline bool ReadFile(const std::string& path, int& w, int& h, std::vector<uint8_t>& pixels) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return Decode(png, w, h, pixels);
}
}  // namespace PngReader
