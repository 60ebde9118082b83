#pragma once
// Joystick: the floating on-screen stick. It appears where the primary pointer goes down and reads the
// drag from there as two axes in [-1, 1] (right and up positive), with a dead zone; WASD and the arrow
// keys drive the same axes. Disabling the component locks it: the axes read 0 until it is enabled and
// pressed again.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Joystick : public Component {
 public:
  float Horizontal() const { return m_Axes.x; }
  float Vertical() const { return m_Axes.y; }
  glm::vec2 Axes() const { return m_Axes; }
  // Steering now: the pointer is held on the stick or a steering key is down.
  bool IsHeld() const { return m_PointerActive || m_KeyActive; }
  // Where the stick is drawn while the pointer holds it (screen points, y down).
  bool IsPointerActive() const { return m_PointerActive; }
  glm::vec2 Origin() const { return m_Origin; }
  glm::vec2 KnobPosition() const { return m_Origin + glm::vec2(m_Raw.x, -m_Raw.y) * Radius(); }
  // Travel of the knob in screen points (scaled for the screen's pixel density).
  float Radius() const { return radius * m_DpiScale; }
  void SetDpiScale(float scale) { m_DpiScale = scale > 0 ? scale : 1; }

  // Reads the input once; the engine's input phase calls it each frame while the stick is live.
  void Refresh();

  // Tools (scripted runs, the autopilot) hold the stick as a player would, over pointer and keys.
  static void Steer(glm::vec2 axes) {
    s_Steering = true;
    s_Steer = axes;
  }
  static void ReleaseSteer() { s_Steering = false; }
  static bool IsSteered() { return s_Steering; }

  float radius = 80;       // screen points at a pixel density of 1
  float deadZone = 0.12f;  // deflections shorter than this read as 0

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  glm::vec2 ApplyDeadZone(glm::vec2 v) const;

  static inline bool s_Steering = false;
  static inline glm::vec2 s_Steer{0};
  Subscription m_InputHook;
  glm::vec2 m_Origin{0};
  glm::vec2 m_Raw{0};   // deflection before the dead zone, length at most 1
  glm::vec2 m_Axes{0};
  float m_DpiScale = 1;
  bool m_PointerActive = false;
  bool m_KeyActive = false;
};
