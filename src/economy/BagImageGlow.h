#pragma once
// BagImageGlow: the soft glow that breathes behind the bag on the offer window.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;

class BagImageGlow : public Component {
 public:
  Ref<Image> m_Image;

  template <class V>
  void Visit(V& v) {
    v("m_Image", m_Image, kRequired);
  }

 protected:
  void OnCreated() override;
};
