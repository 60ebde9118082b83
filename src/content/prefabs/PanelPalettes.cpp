/*
 * Makes recoloured copies of a palette and a floor texture by taking each pixel to hue, saturation
 * and value, changing those and going back to RGB. The source textures are only read, so the first
 * variant can hand them out as they are.
 */
#include "content/prefabs/PanelPalettes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace {
glm::vec3 ToHsv(glm::vec3 c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  float h = 0;
  if (d > 1e-6f) {
    // fmod keeps the sign, so colours between magenta and red come out negative here and are
    // wrapped below: (1, 0, 0.5) gives -0.5, then -0.083, then 0.917. Greys skip this block, which
    // would divide by zero, and keep hue 0.
    if (hi == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (hi == c.g) h = (c.b - c.r) / d + 2;
    else h = (c.r - c.g) / d + 4;
    h /= 6;
    if (h < 0) h += 1;
  }
  return {h, hi > 0 ? d / hi : 0, hi};
}

glm::vec3 FromHsv(glm::vec3 hsv) {
  const float h = hsv.x * 6, s = hsv.y, v = hsv.z;
  const float c = v * s, x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1)), m = v - c;
  glm::vec3 rgb;
  // The remainder takes a hue of exactly 1 back to red. Hue 0.25 with full saturation and value
  // gives h 1.5, c 1 and x 0.5, so case 1 returns (0.5, 1, 0).
  switch (int(h) % 6) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
  }
  return rgb + glm::vec3(m);
}
}  // namespace

std::shared_ptr<Texture> PanelPalettes::Recolor(const Texture& source, float hueTurn, float saturation,
                                                float lightness) {
  auto out = std::make_shared<Texture>(source.Width(), source.Height());
  out->smooth = source.smooth;
  out->repeat = source.repeat;
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) {
      const glm::vec4 c = source.Pixel(x, y);
      glm::vec3 hsv = ToHsv(glm::vec3(c));
      // Adding 1 keeps turns down to -1 from going negative: 0.1 turned by -0.18 becomes 0.92.
      hsv.x = std::fmod(hsv.x + hueTurn + 1.0f, 1.0f);
      hsv.y = std::clamp(hsv.y * saturation, 0.0f, 1.0f);
      hsv.z = std::clamp(hsv.z * lightness, 0.0f, 1.0f);
      out->SetPixel(x, y, glm::vec4(FromHsv(hsv), c.a));
    }
  return out;
}

std::vector<Textures> PanelPalettes::Variants(const std::shared_ptr<Texture>& palette,
                                              const std::shared_ptr<Texture>& ground) {
  std::vector<Textures> out{{ground, palette}};
  // With either texture null there is nothing to recolour, and the list holds one entry.
  if (!palette || !ground) return out;
  struct Look {
    float hue, saturation, lightness, groundHue, groundSaturation;
  };
  // Sunset, mint and berry: each keeps the cells apart (same turn for every colour).
  const Look looks[] = {{0.07f, 1.1f, 1.0f, 0.55f, 1.6f}, {-0.18f, 0.95f, 1.02f, -0.2f, 1.4f},
                        {0.32f, 1.05f, 0.98f, 0.25f, 1.5f}};
  for (const Look& l : looks)
    out.push_back({Recolor(*ground, l.groundHue, l.groundSaturation, 1.0f),
                   Recolor(*palette, l.hue, l.saturation, l.lightness)});
  return out;
}
