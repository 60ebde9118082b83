#pragma once
// BrokenImageAnimation: the broken icon's colour pulses back and forth for ever.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class BrokenImageAnimation : public Component {
 public:
  glm::vec4 m_Color{1, 0.3f, 0.25f, 1};
  float m_Time = 0.5f;

  template <class V>
  void Visit(V& v) {
    v("m_Color", m_Color);
    v("m_Time", m_Time);
  }

 protected:
  void OnCreated() override;
};
