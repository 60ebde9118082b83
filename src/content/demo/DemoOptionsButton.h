#pragma once
// DemoOptionsButton: opens and closes the demo's options panel with a quick canvas-group fade, and
// locks the joystick while the panel is open.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class CanvasGroup;
class Joystick;

class DemoOptionsButton : public Component {
 public:
  Ref<Button> button;
  Ref<Button> closeButton;
  Ref<CanvasGroup> panel;
  Ref<Joystick> joystick;
  bool IsOpen() const { return m_Open; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Toggle();
  Subscription m_Open1, m_Close;
  bool m_Open = false;
};
