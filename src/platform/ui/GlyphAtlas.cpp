/*
 * Packs glyph bitmaps left to right on shelves, starting a new shelf below when a row is full and
 * emptying everything when the height runs out. Add() writes the pixels, marks their rows for
 * upload and files the entry that Find() looks up.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <new>

GlyphAtlas::GlyphAtlas(int size)
    : m_Size(size), m_Pixels(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) * size, 1))) {
  if (!m_Pixels) throw std::bad_alloc();
  Reset();
}

void GlyphAtlas::Reset() {
  // Only the rows the shelves reached were ever written; the rest are still zero.
  const int used = std::min(m_Size, m_ShelfY + m_ShelfHeight + 1);
  std::memset(m_Pixels.get(), 0, static_cast<size_t>(used) * m_Size);
  m_Entries.clear();
  m_ShelfX = m_ShelfY = 1;
  m_ShelfHeight = 0;
  // Every row is marked, because an uploaded copy may still show old glyphs anywhere.
  MarkRows(0, m_Size);
  ++m_Generation;
}

void GlyphAtlas::MarkRows(int first, int end) {
  if (end <= first) return;
  if (m_DirtyEnd <= m_DirtyBegin) {
    m_DirtyBegin = first;
    m_DirtyEnd = end;
    return;
  }
  m_DirtyBegin = std::min(m_DirtyBegin, first);
  m_DirtyEnd = std::max(m_DirtyEnd, end);
}

const GlyphAtlas::Entry* GlyphAtlas::Find(uint64_t key) const {
  const auto it = m_Entries.find(key);
  return it == m_Entries.end() ? nullptr : &it->second;
}

// The returned reference holds until a later Add() triggers Reset(), which clears the map.
const GlyphAtlas::Entry& GlyphAtlas::Add(uint64_t key, const uint8_t* coverage, int width, int height, int pitch,
                                         int left, int top) {
  // Leaves a one-pixel border on each side, so even the largest bitmap fits after a reset;
  // anything beyond is cut off.
  width = std::min(width, m_Size - 2);
  height = std::min(height, m_Size - 2);
  // At size 2048, a glyph 10 wide at x = 2040 needs 2051 and moves to a new shelf.
  if (m_ShelfX + width + 1 > m_Size) {
    m_ShelfX = 1;
    m_ShelfY += m_ShelfHeight + 1;
    m_ShelfHeight = 0;
  }
  if (m_ShelfY + height + 1 > m_Size) Reset();
  const int x = m_ShelfX, y = m_ShelfY;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      m_Pixels.get()[static_cast<size_t>(y + row) * m_Size + x + col] = coverage[row * pitch + col];
  m_ShelfX += width + 1;
  m_ShelfHeight = std::max(m_ShelfHeight, height);
  MarkRows(y, y + height);
  Entry e;
  const float s = static_cast<float>(m_Size);
  e.u0 = x / s;
  e.v0 = y / s;
  e.u1 = (x + width) / s;
  e.v1 = (y + height) / s;
  e.width = width;
  e.height = height;
  e.left = left;
  e.top = top;
  return m_Entries[key] = e;
}
