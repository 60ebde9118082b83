#pragma once
// GlyphAtlas: one texture of rasterised glyphs, packed in shelves. It keeps one byte a pixel, the
// glyph's coverage; the presentation layer shows it as white with that coverage as alpha, so the
// interface tints glyphs with any colour, and uploads the rows `DirtyRows()` names whenever `Dirty()`
// says they changed (a new glyph touches a shelf, not the whole texture). The pixels start as
// untouched zeroed memory, so rows no shelf has reached take no memory.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

class GlyphAtlas {
 public:
  struct Entry {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
    int width = 0, height = 0;             // pixels
    int left = 0, top = 0;                 // bearing from the pen position (y up)
  };

  explicit GlyphAtlas(int size = 2048);
  int Size() const { return m_Size; }
  const uint8_t* Pixels() const { return m_Pixels.get(); }  // coverage, Size() x Size()
  bool Dirty() const { return m_DirtyEnd > m_DirtyBegin; }
  // The rows changed since the last ClearDirty: [first, end).
  int DirtyBegin() const { return m_DirtyBegin; }
  int DirtyEnd() const { return m_DirtyEnd; }
  void ClearDirty() { m_DirtyBegin = m_DirtyEnd = 0; }
  // Bumped every time the atlas is emptied to make room; entries from before are gone.
  int Generation() const { return m_Generation; }

  const Entry* Find(uint64_t key) const;
  // Copies an 8-bit coverage bitmap into the atlas; empties the atlas first when it is full.
  const Entry& Add(uint64_t key, const uint8_t* coverage, int width, int height, int pitch, int left, int top);

 private:
  void Reset();
  void MarkRows(int first, int end);

  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };

  int m_Size;
  std::unique_ptr<uint8_t, Free> m_Pixels;
  std::unordered_map<uint64_t, Entry> m_Entries;
  int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
  int m_DirtyBegin = 0, m_DirtyEnd = 0;
  int m_Generation = 0;
};
