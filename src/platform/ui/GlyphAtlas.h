#pragma once
// GlyphAtlas: one texture of rasterised glyphs, packed in shelves. Pixels are white with the
// glyph's coverage as alpha, so the interface tints them with any colour. The presentation layer
// uploads the pixels whenever `Dirty()` says they changed.
#include <cstdint>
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
  const std::vector<uint8_t>& Pixels() const { return m_Pixels; }  // RGBA, Size() x Size()
  bool Dirty() const { return m_Dirty; }
  void ClearDirty() { m_Dirty = false; }
  // Bumped every time the atlas is emptied to make room; entries from before are gone.
  int Generation() const { return m_Generation; }

  const Entry* Find(uint64_t key) const;
  // Copies an 8-bit coverage bitmap into the atlas; empties the atlas first when it is full.
  const Entry& Add(uint64_t key, const uint8_t* coverage, int width, int height, int pitch, int left, int top);

 private:
  void Reset();

  int m_Size;
  std::vector<uint8_t> m_Pixels;
  std::unordered_map<uint64_t, Entry> m_Entries;
  int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
  bool m_Dirty = true;
  int m_Generation = 0;
};
