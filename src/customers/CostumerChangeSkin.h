#pragma once
// CostumerChangeSkin: gives each arriving customer a random outfit and the matching shower look.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ActivitiesAnimationEvents;
class MeshRenderer;
class Texture;

class CostumerChangeSkin : public Component {
 public:
  struct Skins {
    std::shared_ptr<Texture> m_SkinTexture;
    std::shared_ptr<Texture> m_ShowerTexture;
  };
  // Returns the index of the skin put on, or -1 when there are none.
  int ChangeSkin();

  std::vector<Skins> m_Skins;
  Ref<ActivitiesAnimationEvents> m_ActivitiesAnimationEvents;
  Ref<MeshRenderer> m_SkinnerMeshRenderer;

  template <class V>
  void Visit(V& v) {
    v("m_ActivitiesAnimationEvents", m_ActivitiesAnimationEvents, kRequired);
    v("m_SkinnerMeshRenderer", m_SkinnerMeshRenderer, kRequired);
  }
};
