#pragma once
// ArrowAnimation: the bouncing, turning arrow over a tutorial step.
#include <glm/glm.hpp>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"

class ArrowAnimation : public Component {
 public:
  glm::vec3 m_Rotation{0, 360, 0};
  float m_RotationTime = 2;
  Ease m_RotationEase = Ease::Linear;
  glm::vec3 m_MovePosition{0, 1, 0};  // only the height is used
  float m_MoveTime = 0.5f;
  Ease m_MoveEase = Ease::InOutSine;

  template <class V>
  void Visit(V& v) {
    v("m_Rotation", m_Rotation);
    v("m_RotationTime", m_RotationTime);
    v("m_RotationEase", m_RotationEase);
    v("m_MovePosition", m_MovePosition);
    v("m_MoveTime", m_MoveTime);
    v("m_MoveEase", m_MoveEase);
  }

 protected:
  void OnCreated() override;
};
