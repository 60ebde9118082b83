#pragma once
// RewardAnimation: the money bag's idle motion: it pops in, turns and bobs.
#include <glm/glm.hpp>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RewardAnimation : public Component {
 public:
  void AnimationReward();
  void KillDoTween();

  float m_RotationTime = 3;
  Ease m_RotationEase = Ease::Linear;
  glm::vec3 m_Rotation{0, 360, 0};
  float m_MoveTime = 0.8f;
  Ease m_MoveEase = Ease::InOutSine;
  glm::vec3 m_MovePosition{0, 0.4f, 0};
  // The glow on the floor under the bag, which breathes while the bag bobs; optional.
  Ref<SceneObject> m_Glow;

  template <class V>
  void Visit(V& v) {
    v("m_RotationTime", m_RotationTime);
    v("m_RotationEase", m_RotationEase);
    v("m_Rotation", m_Rotation);
    v("m_MoveTime", m_MoveTime);
    v("m_MoveEase", m_MoveEase);
    v("m_MovePosition", m_MovePosition);
  }
};
