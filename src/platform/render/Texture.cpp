/*
 * Makes RGBA images in code. Palette() and Tiles() each create a filled texture and paint it
 * through SetPixel(), which stores four bytes a pixel, row after row. Painting leaves the version
 * alone, so Touch() must follow later edits that an uploaded copy should show.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace {
constexpr int kPaletteCell = 4;  // pixels per palette cell
// Adding a half rounds to the nearest step: 0.5 becomes 127.5, then 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, glm::vec4 fill)
    : m_Width(std::max(1, width)), m_Height(std::max(1, height)) {
  m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4);
  for (int y = 0; y < m_Height; ++y)
    for (int x = 0; x < m_Width; ++x) SetPixel(x, y, fill);
}

void Texture::SetPixel(int x, int y, glm::vec4 c) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
  p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
}

// A read outside the image returns the nearest edge pixel, whereas SetPixel() drops such a write.
glm::vec4 Texture::Pixel(int x, int y) const {
  x = std::clamp(x, 0, m_Width - 1);
  y = std::clamp(y, 0, m_Height - 1);
  const uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::Palette(const std::vector<glm::vec4>& colors, int columns) {
  columns = std::max(1, columns);
  auto t = std::make_shared<Texture>(columns * kPaletteCell, columns * kPaletteCell, glm::vec4(1));
  // Colours beyond the square grid are dropped; unused cells stay white. With 8 columns, colour 9
  // fills cell (1, 1), pixels 4 to 7 each way.
  for (size_t i = 0; i < colors.size() && i < size_t(columns * columns); ++i) {
    const int cx = int(i) % columns, cy = int(i) / columns;
    for (int y = 0; y < kPaletteCell; ++y)
      for (int x = 0; x < kPaletteCell; ++x)
        t->SetPixel(cx * kPaletteCell + x, cy * kPaletteCell + y, colors[i]);
  }
  t->repeat = false;
  return t;
}

// Palette() makes a square grid, so its textures need rows equal to columns. Index 9 of 8 by 8
// gives 1.5 / 8 = 0.1875 on both axes.
glm::vec2 Texture::PaletteUv(int index, int columns, int rows) {
  const int cx = index % columns, cy = index / columns;
  return {(float(cx) + 0.5f) / float(columns), (float(cy) + 0.5f) / float(rows)};
}

std::shared_ptr<Texture> Texture::Tiles(glm::vec4 tile, glm::vec4 alternate, glm::vec4 grout) {
  // Two tiles by two, so a checker repeats when the texture is tiled.
  const int n = 64, half = n / 2;
  auto t = std::make_shared<Texture>(n, n, tile);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool alt = ((x / half) + (y / half)) % 2 == 1;
      glm::vec4 c = alt ? alternate : tile;
      const int lx = x % half, ly = y % half;
      if (lx == 1 || ly == 1) c = glm::mix(c, glm::vec4(1), 0.25f);  // soft highlight edge
      // Grout comes last so that it wins where it crosses the highlight.
      if (lx == 0 || ly == 0) c = grout;
      t->SetPixel(x, y, c);
    }
  t->smooth = true;
  return t;
}
