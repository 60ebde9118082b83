/*
 * Writes mono 16-bit PCM wave files with a broadcast description and optional labelled cue points.
 * Each helper builds the body of one chunk in memory as Bytes; Write wraps the bodies with their
 * ids and sizes, nests them in the RIFF chunk and stores the result in one go. Sizes are known
 * before anything is written, so nothing has to be patched afterwards.
 */
#include "WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Byte buffer that writes numbers low byte first, as RIFF requires, whatever the machine's own
// order.
class Bytes {
 public:
  void U8(uint32_t v) { m_Data.push_back(char(v & 0xFF)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const std::string& s) { m_Data.insert(m_Data.end(), s.begin(), s.end()); }
  // Always writes exactly n bytes: longer text is cut, shorter text is filled with zeros.
  void Fixed(const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
  }
  void Chunk(const std::string& id, const Bytes& body) {
    Text(id);
    // The size leaves out the padding byte added below, as the format demands.
    U32(uint32_t(body.m_Data.size()));
    m_Data.insert(m_Data.end(), body.m_Data.begin(), body.m_Data.end());
    if (body.m_Data.size() & 1) U8(0);  // chunks start on even offsets
  }
  size_t Size() const { return m_Data.size(); }
  const std::vector<char>& Data() const { return m_Data; }

 private:
  std::vector<char> m_Data;
};

Bytes Format(int rate) {
  Bytes b;
  b.U16(1);  // integer PCM
  b.U16(1);  // mono
  b.U32(uint32_t(rate));
  // Bytes per second, then bytes per frame and bits per sample: 48000 Hz gives 96000, 2 and 16.
  b.U32(uint32_t(rate) * 2);
  b.U16(2);
  b.U16(16);
  return b;
}

// Field order and widths are fixed by the format and add up to 602 bytes before the closing text.
// The date and time are constants, so equal input gives equal files.
Bytes BroadcastExtension(const std::string& description) {
  Bytes b;
  b.Fixed(description, 256);
  b.Fixed("Pumped soundgen", 32);
  b.Fixed("pumped-soundgen", 32);
  b.Fixed("2026-01-01", 10);
  b.Fixed("00:00:00", 8);
  b.U32(0);  // time reference, low and high words
  b.U32(0);
  b.U16(1);  // version
  b.Fixed("", 64);   // UMID
  b.Fixed("", 10);   // loudness fields, unused in version 1
  b.Fixed("", 180);  // reserved
  b.Text("A=PCM,F=48000,W=16,M=mono,T=synthesised\r\n");
  return b;
}

Bytes Samples(const std::vector<float>& samples) {
  Bytes b;
  for (float s : samples) {
    // Clamping comes before scaling, so loud samples flatten instead of wrapping round: 1.5
    // becomes 32767 and -1 becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    b.U16(uint32_t(uint16_t(int16_t(v))));
  }
  return b;
}

Bytes CueChunk(const std::vector<CuePoint>& cues) {
  Bytes b;
  b.U32(uint32_t(cues.size()));
  for (const CuePoint& c : cues) {
    b.U32(c.id);
    b.U32(c.position);
    b.Text("data");
    b.U32(0);  // chunk start
    b.U32(0);  // block start
    // For plain PCM in a single data chunk, the play position and the sample offset are the same
    // number.
    b.U32(c.position);
  }
  return b;
}

Bytes LabelList(const std::vector<CuePoint>& cues) {
  Bytes b;
  b.Text("adtl");
  for (const CuePoint& c : cues) {
    Bytes label;
    // The id ties the text to its entry in the cue chunk, so both must be built from the same
    // list.
    label.U32(c.id);
    label.Text(c.label);
    label.U8(0);
    b.Chunk("labl", label);
  }
  return b;
}

}  // namespace

bool WaveWriter::Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                       const std::vector<CuePoint>& cues, const std::string& description, std::string* error) {
  Bytes body;
  body.Text("WAVE");
  body.Chunk("fmt ", Format(sampleRate));
  body.Chunk("bext", BroadcastExtension(description));
  body.Chunk("data", Samples(samples));
  if (!cues.empty()) {
    body.Chunk("cue ", CueChunk(cues));
    body.Chunk("LIST", LabelList(cues));
  }
  Bytes file;
  file.Chunk("RIFF", body);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.Data().data(), std::streamsize(file.Size()));
  // If the file could not be opened, the write above did nothing and the stream is still marked as
  // failed, so this check covers that case too.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}
