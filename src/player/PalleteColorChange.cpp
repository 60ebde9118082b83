/*
 * Looks up one entry of a palette list by a configured number and puts its two textures on two
 * shared materials, at creation and again when ChangePalleteGame is called.
 */
#include "player/PalleteColorChange.h"

#include "platform/render/Material.h"
#include "publisher/Orvale.h"

bool PalleteColorChange::Apply(const std::vector<Textures>& palettes, int index, Material* palette,
                               Material* ground) {
  if (index < 0 || index >= int(palettes.size())) return false;
  const Textures& entry = palettes[size_t(index)];
  // A missing texture or material skips its own half alone; the result is still true.
  if (ground && entry.m_GroundTexture) ground->SetMainTexture(entry.m_GroundTexture);
  if (palette && entry.m_ColorPalleteMaterial) palette->SetMainTexture(entry.m_ColorPalleteMaterial);
  return true;
}

void PalleteColorChange::OnCreated() { ChangePalleteGame(); }

void PalleteColorChange::ChangePalleteGame() {
  Apply(m_Textures, Orvale::remoteConfig.ColorPalleteChange, m_ColorPalateMaterial.get(), m_GroundMaterial.get());
}
