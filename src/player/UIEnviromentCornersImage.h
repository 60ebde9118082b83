#pragma once
// UIEnviromentCornersImage: corner marks that breathe — they shrink a little and grow back, for ever.
#include "platform/core/Component.h"

class UIEnviromentCornersImage : public Component {
 public:
  static constexpr float kShrink = 0.2f;
  static constexpr float kSeconds = 1;

  template <class V>
  void Visit(V&) {}

 protected:
  void OnCreated() override;
};
