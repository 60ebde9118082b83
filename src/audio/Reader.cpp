#include "audio/Reader.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <utility>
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

// Four bytes read as a little-endian number, back as their characters in upper case.
std::string UpperCode(uint32_t code) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[size_t(i)] = char((code >> (8 * i)) & 0xFF);
  return Upper(s);
}

uint64_t GetUInt64(std::istream& s) {
  const uint64_t low = Reader::GetUInt(s, 4);
  return low | uint64_t(Reader::GetUInt(s, 4)) << 32;
}

// The walk over one file's chunks. Labels are gathered wherever their list stands and given to the
// cue points they name once the whole file has been read.
class ChunkWalk {
 public:
  ChunkWalk(std::istream& s, uint64_t size, Metadata& m) : m_S(s), m_Size(size), m_M(m) {}

  void Run() {
    int chunks = 0;
    while (Position() < m_Size) {
      if (!ReadChunk()) break;
      if (++chunks >= Reader::kMaxChunks) {
        Log::Error("Cancelled infinite loop upon reading wave file metadata...");
        m_M.cutShort = Position() < m_Size;
        break;
      }
    }
    NameCues();
  }

 private:
  // A 32-bit size of all ones in an RF64 file means "look in the ds64 chunk".
  static constexpr uint32_t kSizeInDs64 = 0xFFFFFFFFu;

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
  // Where a chunk of this size starting at start ends, pad byte included; past the file it is the
  // file's end (sizes from the file may be anything, up to 2^64 - 1).
  uint64_t EndOf(uint64_t start, uint64_t size) const {
    if (size >= m_Size) return m_Size;
    return start + 8 + size + (size & 1u);
  }

  // False when the file ends inside the chunk header.
  bool ReadChunk() {
    const uint64_t start = Position();
    if (start + 8 > m_Size) return false;
    const std::string id = Upper(Reader::GetString(m_S, 4));
    const uint32_t size32 = Reader::GetUInt(m_S, 4);
    if (id == "RIFF" || id == "RF64") {
      m_Rf64 = id == "RF64";
      m_M.fileBytes = uint64_t(size32) + 8;
      m_M.riffTypeID = Reader::GetString(m_S, 4);
      return true;  // the sub-chunks follow directly
    }
    const uint64_t size = TrueSize(id, size32);
    if (id == "DS64") ReadDs64(size);
    else if (id == "FMT ") ReadFormat();
    else if (id == "DATA") ReadData(size);
    else if (id == "CUE ") ReadCues(size);
    else if (id == "LIST") ReadList(start, size);
    SeekTo(EndOf(start, size));
    return true;
  }

  uint64_t TrueSize(const std::string& id, uint32_t size32) const {
    if (!m_Rf64 || size32 != kSizeInDs64) return size32;
    if (id == "DATA" && m_DataSize64) return *m_DataSize64;
    const auto found = m_Table.find(id);
    return found != m_Table.end() ? found->second : size32;
  }

  // RF64: the sizes that do not fit in 32 bits, and a table for chunks other than the data.
  void ReadDs64(uint64_t size) {
    if (!m_Rf64 || size < 28) return;
    const uint64_t riffSize = GetUInt64(m_S);
    m_DataSize64 = GetUInt64(m_S);
    GetUInt64(m_S);  // the sample count of a compressed file's fact chunk
    const uint32_t entries = Reader::GetUInt(m_S, 4);
    // The claimed length, held at the largest number rather than wrapping past it.
    if (m_M.fileBytes == uint64_t(kSizeInDs64) + 8)
      m_M.fileBytes = riffSize > UINT64_MAX - 8 ? UINT64_MAX : riffSize + 8;
    const uint64_t room = (size - 28) / 12;
    for (uint64_t i = 0; i < std::min<uint64_t>(entries, room) && m_S; ++i) {
      std::string id = Upper(Reader::GetString(m_S, 4));
      const uint64_t size = GetUInt64(m_S);
      m_Table.emplace(std::move(id), size);  // the first entry for an id counts
    }
  }

  void ReadFormat() {
    m_M.compressionCode = Reader::GetUInt(m_S, 2);
    m_M.channelCount = Reader::GetUInt(m_S, 2);
    m_M.sampleRate = Reader::GetUInt(m_S, 4);
    m_M.avgBytesPerSec = Reader::GetUInt(m_S, 4);
    m_M.blockAlign = Reader::GetUInt(m_S, 2);
    m_M.bitRate = Reader::GetUInt(m_S, 2);
  }

  // A frame takes the block align in bytes, which may be more than the bits need (12-bit audio is
  // stored in 2-byte samples). Only the bytes the file holds count: a size claimed past its end
  // (a cut copy, or a lie) would give a length the file does not have.
  void ReadData(uint64_t size) {
    if (m_M.bitRate < 8 || m_M.channelCount == 0 || m_M.blockAlign == 0) {
      m_M.sampleCount = 0;
      return;
    }
    const uint64_t start = Position();
    const uint64_t held = m_Size > start ? m_Size - start : 0;
    m_M.sampleCount = std::min(size, held) / m_M.blockAlign;
  }

  void ReadCues(uint64_t size) {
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
      Reader::GetUInt(m_S, 4);  // chunk start
      Reader::GetUInt(m_S, 4);  // block start
      const uint32_t sampleOffset = Reader::GetUInt(m_S, 4);
      // In the data chunk the sample offset is the place; some recorders leave the position at 0.
      if (UpperCode(c.dataChunkID) == "DATA") c.position = sampleOffset;
    }
  }

  void ReadList(uint64_t start, uint64_t size) {
    if (size < 4 || Upper(Reader::GetString(m_S, 4)) != "ADTL") return;
    const uint64_t listEnd = size >= m_Size ? m_Size : std::min(m_Size, start + 8 + size);
    uint64_t remaining = size - 4;
    uint64_t at = start + 12;
    while (remaining > 0 && at + 8 <= listEnd) {
      SeekTo(at);
      const std::string id = Upper(Reader::GetString(m_S, 4));
      const uint32_t subSize = Reader::GetUInt(m_S, 4);
      if (!m_S || at + 8 + uint64_t(subSize) > listEnd) return;  // runs past its list: stop
      // A label too short for its cue id names nothing; the walk steps over it all the same.
      if (id == "LABL" && subSize >= 4) ReadLabel(subSize);
      const uint64_t step = 8 + uint64_t(subSize) + (subSize & 1u);
      at += step;
      remaining -= std::min(remaining, step);
    }
  }

  // The first label that names a cue id counts; later ones for the same id are ignored.
  void ReadLabel(uint32_t subSize) {
    const uint32_t cueId = Reader::GetUInt(m_S, 4);
    std::string text = Reader::GetString(m_S, subSize - 4);
    m_Labels.emplace(cueId, std::move(text));
  }

  // Each point takes the label that names its id; labels naming no point are ignored.
  void NameCues() {
    if (!m_M.cues) return;
    for (Cue& c : *m_M.cues)
      if (const auto found = m_Labels.find(c.ID); found != m_Labels.end()) c.name = found->second;
  }

  std::istream& m_S;
  uint64_t m_Size;
  Metadata& m_M;
  bool m_Rf64 = false;
  std::optional<uint64_t> m_DataSize64;
  std::unordered_map<std::string, uint64_t> m_Table;
  std::unordered_map<uint32_t, std::string> m_Labels;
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
  // Without a sample rate there is no length to tell, and a length is never "NaN".
  m.duration = m.sampleRate > 0 ? float(double(m.sampleCount) / double(m.sampleRate)) : 0.0f;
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

float Reader::GetFloat(std::istream& s) {
  const uint32_t bits = uint32_t(GetUInt(s, 4));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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
