#pragma once
// FatController: the body's fat blend shape — fat when a customer comes in, slim after training.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MeshRenderer;

class FatController : public Component {
 public:
  static constexpr float kFat = 100;
  void DicreaseFat();
  void ResetFat();

  Ref<MeshRenderer> m_SkinnedMeshRenderer;

  template <class V>
  void Visit(V& v) {
    v("m_SkinnedMeshRenderer", m_SkinnedMeshRenderer, kRequired);
  }
};
