#pragma once
// LabelText: the number on a price label, and its pulse when a payment lands.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class LabelText : public Component {
 public:
  // Shows the number as a float's shortest text (250, not 250.0).
  void SetText(float sum);
  void AnimateTextObject();

  Ref<Text> m_Text;
  Ref<SceneObject> m_TextObject;

  template <class V>
  void Visit(V& v) {
    v("m_Text", m_Text, kRequired);
    v("m_TextObject", m_TextObject, kRequired);
  }

 protected:
  void OnCreated() override;

 private:
  glm::vec3 m_LocalScale{1};
};
