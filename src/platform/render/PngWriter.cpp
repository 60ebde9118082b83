/*
 * Encodes RGBA pixels as a PNG in memory and saves it to disk. Encode prefixes each row with its
 * filter byte, compresses all rows as one zlib stream and wraps the result in checksummed chunks.
 * It reports failure as an empty vector, which Write turns into an error message before touching
 * the disk.
 */
#include "platform/render/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
// PNG stores integers with the high byte first: 800 becomes 0, 0, 3, 32.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the data alone, while the checksum covers the type and the data; hence start
// is taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  Put32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
  Put32(out, uint32_t(crc));
}
}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return {};
  // Every row starts with filter type 0 (none); zlib does the compression.
  const size_t stride = size_t(width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * size_t(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + ptrdiff_t(stride * size_t(y)),
               pixels.begin() + ptrdiff_t(stride * size_t(y + 1)));
  }
  // compressBound gives the worst-case size to allocate. compress2 then overwrites packedSize with
  // the bytes really used, and the buffer is cut to that.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  Put32(header, uint32_t(width));
  Put32(header, uint32_t(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& pixels, std::string& error) {
  const std::vector<uint8_t> png = Encode(width, height, pixels);
  if (png.empty()) {
    error = "no picture to write (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    return false;
  }
  // Written beside the target and renamed, so a failed write never leaves a broken file behind.
  const std::string temp = path + ".part";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot open " + path + " for writing";
      return false;
    }
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!f) {
      error = "cannot write " + path;
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  // Passing an error_code makes a failed rename return here, so the temporary file can be removed,
  // instead of throwing.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
