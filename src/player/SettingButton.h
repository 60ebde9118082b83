#pragma once
// SettingButton: marks the HUD button that opens the options window; the window does the work.
#include "platform/core/Component.h"

class SettingButton : public Component {
 public:
  template <class V>
  void Visit(V&) {}
};
