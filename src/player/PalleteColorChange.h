#pragma once
// PalleteColorChange: dresses the gym in the palette the remote configuration names, once, when it is
// created. A number past the last palette leaves the gym as it is.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "player/Textures.h"

class Material;

class PalleteColorChange : public Component {
 public:
  void ChangePalleteGame();
  // Shows one palette on the two shared materials; false (and nothing changed) for a bad index.
  static bool Apply(const std::vector<Textures>& palettes, int index, Material* palette, Material* ground);

  std::shared_ptr<Material> m_ColorPalateMaterial;
  std::shared_ptr<Material> m_GroundMaterial;
  std::vector<Textures> m_Textures;

  template <class V>
  void Visit(V&) {}  // materials and textures are given by the gym's builder

 protected:
  void OnCreated() override;
};
