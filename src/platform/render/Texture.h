#pragma once
// Texture: RGBA pixels made in code (palettes, floor tiles). The renderer uploads a copy and
// refreshes it when the version changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class Texture {
 public:
  Texture(int width, int height, glm::vec4 fill = glm::vec4(1));

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  void SetPixel(int x, int y, glm::vec4 color);
  glm::vec4 Pixel(int x, int y) const;
  const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
  uint64_t Version() const { return m_Version; }
  void Touch() { ++m_Version; }

  bool smooth = false;  // linear filtering; palettes stay crisp with nearest
  bool repeat = true;

  // A palette: one square cell per colour, `columns` cells to a row.
  static std::shared_ptr<Texture> Palette(const std::vector<glm::vec4>& colors, int columns = 8);
  // The texture coordinate of a palette cell's centre.
  static glm::vec2 PaletteUv(int index, int columns = 8, int rows = 8);
  // Floor tiles: a two-by-two checker of tiles with grout lines and a faint highlight along each edge.
  static std::shared_ptr<Texture> Tiles(glm::vec4 tile, glm::vec4 alternate, glm::vec4 grout);

 private:
  int m_Width, m_Height;
  std::vector<uint8_t> m_Pixels;
  uint64_t m_Version = 1;
};
