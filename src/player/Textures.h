#pragma once
// Textures: one palette of the gym — the ground's texture and the colour palette's texture, shown
// together.
#include <memory>

class Texture;

struct Textures {
  std::shared_ptr<Texture> m_GroundTexture;
  std::shared_ptr<Texture> m_ColorPalleteMaterial;
};
