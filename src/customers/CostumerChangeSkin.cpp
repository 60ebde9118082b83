/*
 * Draws one entry at random and applies both of its textures, so the outfit and the shower look
 * match.
 */
#include "customers/CostumerChangeSkin.h"

#include "customers/ActivitiesAnimationEvents.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

int CostumerChangeSkin::ChangeSkin() {
  if (m_Skins.empty()) return -1;
  const int index = Random::Range(0, static_cast<int>(m_Skins.size()));
  const Skins& skin = m_Skins[static_cast<size_t>(index)];
  // A renderer without a material keeps its look, but the shower texture is still set.
  if (m_SkinnerMeshRenderer->material) m_SkinnerMeshRenderer->material->SetMainTexture(skin.m_SkinTexture);
  m_ActivitiesAnimationEvents->SetShowerTexture(skin.m_ShowerTexture);
  return index;
}
