#include "audio/Reader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"

namespace {

uint64_t Remaining(std::istream& s) {
  if (!s) return 0;
  const auto pos = s.tellg();
  if (pos < 0) return 0;
  s.seekg(0, std::ios::end);
  const auto end = s.tellg();
  s.seekg(pos);
  return end > pos ? uint64_t(end - pos) : 0;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Replaces bytes that do not form UTF-8 with U+FFFD, so a label never carries broken text onward.
std::string ValidUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + size_t(len) <= in.size();
    for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(in[i + size_t(k)]) >> 6) == 2;
    if (ok && len > 1) {
      uint32_t cp = b & (0xFF >> (len + 1));
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(in[i + size_t(k)]) & 0x3F);
      const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= least[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok) {
      out.append(in, i, size_t(len));
      i += size_t(len);
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// The walk over one file's chunks.
class ChunkWalk {
 public:
  ChunkWalk(std::istream& s, uint64_t size, Metadata& m) : m_S(s), m_Size(size), m_M(m) {}

  void Run() {
    int chunks = 0;
    while (Position() < m_Size) {
      if (!ReadChunk()) break;
      if (++chunks >= Reader::kMaxChunks) {
        Log::Error("Cancelled infinite loop upon reading wave file metadata...");
        break;
      }
    }
  }

 private:
  uint64_t Position() {
    if (!m_S) return m_Size;  // a failed read ends the walk
    const auto p = m_S.tellg();
    return p < 0 ? m_Size : uint64_t(p);
  }
  void SeekTo(uint64_t p) {
    if (p >= m_Size) {
      m_S.setstate(std::ios::eofbit | std::ios::failbit);  // nothing more to read
      return;
    }
    m_S.seekg(std::streamoff(p));
  }
  static uint64_t Padded(uint32_t size) { return uint64_t(size) + (size & 1u); }

  // False when the file ends inside the chunk header.
  bool ReadChunk() {
    const uint64_t start = Position();
    if (start + 8 > m_Size) return false;
    const std::string id = Upper(Reader::GetString(m_S, 4));
    const uint32_t size = Reader::GetUInt(m_S, 4);
    if (id == "RIFF") {
      m_M.fileBytes = size + 8;
      m_M.riffTypeID = Reader::GetString(m_S, 4);
      return true;  // the sub-chunks follow directly
    }
    if (id == "FMT ") ReadFormat();
    else if (id == "DATA") ReadData(size);
    else if (id == "CUE ") ReadCues(size);
    else if (id == "LIST") ReadList(start, size);
    SeekTo(start + 8 + Padded(size));
    return true;
  }

  void ReadFormat() {
    m_M.compressionCode = Reader::GetUInt(m_S, 2);
    m_M.channelCount = Reader::GetUInt(m_S, 2);
    m_M.sampleRate = Reader::GetUInt(m_S, 4);
    m_M.avgBytesPerSec = Reader::GetUInt(m_S, 4);
    m_M.blockAlign = Reader::GetUInt(m_S, 2);
    m_M.bitRate = Reader::GetUInt(m_S, 2);
  }

  void ReadData(uint32_t size) {
    if (m_M.bitRate < 8 || m_M.channelCount == 0) {
      m_M.sampleCount = 0;
      return;
    }
    m_M.sampleCount = size / (m_M.bitRate / 8) / m_M.channelCount;
  }

  void ReadCues(uint32_t size) {
    const uint64_t start = Position();
    uint32_t n = Reader::GetUInt(m_S, 4);
    // A count the chunk or the file cannot hold is a lie; keep only the points that are there.
    const uint64_t room = std::min<uint64_t>(size >= 4 ? size - 4 : 0, m_Size - std::min(m_Size, start + 4));
    n = uint32_t(std::min<uint64_t>(n, room / 24));
    m_M.cues.emplace();
    m_M.cues->resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint64_t point = start + 4 + uint64_t(i) * 24;
      SeekTo(point);
      Cue& c = (*m_M.cues)[i];
      c.ID = Reader::GetUInt(m_S, 4);
      c.position = Reader::GetUInt(m_S, 4);
      c.dataChunkID = Reader::GetUInt(m_S, 4);
    }
  }

  void ReadList(uint64_t start, uint32_t size) {
    if (size < 4 || Upper(Reader::GetString(m_S, 4)) != "ADTL") return;
    const uint64_t listEnd = std::min(m_Size, start + 8 + uint64_t(size));
    int64_t remaining = int64_t(size) - 4;
    size_t label = 0;
    uint64_t at = start + 12;
    while (remaining > 0 && at + 8 <= listEnd) {
      SeekTo(at);
      const std::string id = Upper(Reader::GetString(m_S, 4));
      const uint32_t subSize = Reader::GetUInt(m_S, 4);
      if (!m_S || at + 8 + uint64_t(subSize) > listEnd) return;  // runs past its list: stop
      if (id == "LABL" && m_M.cues && subSize >= 4) ReadLabel(label++, subSize);
      at += 8 + Padded(subSize);
      remaining -= int64_t(8 + Padded(subSize));
    }
  }

  void ReadLabel(size_t k, uint32_t subSize) {
    const uint32_t cueId = Reader::GetUInt(m_S, 4);
    std::string text = Reader::GetString(m_S, subSize - 4);
    if (k >= m_M.cues->size()) return;  // more labels than cue points: the extra ones are ignored
    (*m_M.cues)[k].ID = cueId;
    (*m_M.cues)[k].name = std::move(text);
  }

  std::istream& m_S;
  uint64_t m_Size;
  Metadata& m_M;
};

}  // namespace

std::optional<Metadata> Reader::GetMetadata(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Log::Error("Couldn't locate file: " + path);
    return std::nullopt;
  }
  const std::string ext = fs::path(path).extension().string();
  if (ext != ".wav" && ext != ".bwf") {
    Log::Warning("Only extensions .wav and .bwf are supported for reading metadata: " + path);
    return std::nullopt;
  }
  const uint64_t size = fs::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    Log::Error("Couldn't open file: " + path);
    return std::nullopt;
  }
  return ReadStream(in, size, fs::path(path).filename().string());
}

Metadata Reader::ReadStream(std::istream& stream, uint64_t size, std::string filename) {
  Metadata m;
  m.filename = std::move(filename);
  ChunkWalk(stream, size, m).Run();
  m.duration = float(m.sampleCount) / float(m.sampleRate);
  return m;
}

uint32_t Reader::GetUInt(std::istream& s, int byteNum) {
  byteNum = std::clamp(byteNum, 1, 4);
  unsigned char b[4] = {0, 0, 0, 0};
  s.read(reinterpret_cast<char*>(b), byteNum);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint8_t Reader::GetByte(std::istream& s) { return uint8_t(GetUInt(s, 1)); }

int16_t Reader::GetInt16(std::istream& s) { return int16_t(uint16_t(GetUInt(s, 2))); }

int32_t Reader::GetInt24(std::istream& s) { return int32_t(GetUInt(s, 3) << 8); }

int32_t Reader::GetInt32(std::istream& s) { return int32_t(GetUInt(s, 4)); }

float Reader::GetFloat(std::istream& s) { return std::bit_cast<float>(GetUInt(s, 4)); }

std::string Reader::GetString(std::istream& s, uint64_t byteNum) {
  const uint64_t n = std::min(byteNum, Remaining(s));
  std::string raw;
  if (n > 0) {
    raw.resize(size_t(n));
    s.read(raw.data(), std::streamsize(n));
    raw.resize(size_t(std::max<std::streamsize>(s.gcount(), 0)));
  }
  if (n < byteNum) s.setstate(std::ios::eofbit | std::ios::failbit);
  const size_t first = raw.find_first_not_of('\0');
  if (first == std::string::npos) return "";
  const size_t last = raw.find_last_not_of('\0');
  return ValidUtf8(raw.substr(first, last - first + 1));
}
