#pragma once
// PanelPalettes: the gym's palettes for the developer panel and the remotely chosen palette — the
// gym as built, and recoloured variants of its palette and floor textures.
#include <memory>
#include <vector>

#include "player/Textures.h"

class Texture;

namespace PanelPalettes {
// Entry 0 is the textures as they are; the others turn the hues and retint the floor.
std::vector<Textures> Variants(const std::shared_ptr<Texture>& palette, const std::shared_ptr<Texture>& ground);
// A copy of a texture with every colour's hue turned and its saturation scaled.
std::shared_ptr<Texture> Recolor(const Texture& source, float hueTurn, float saturation, float lightness);
}  // namespace PanelPalettes
