#include "platform/ui/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"

void Joystick::OnEnabled() {
  if (Scene* scene = Object().GetScene())
    m_InputHook = scene->GetEngine().AddPhaseHook(FramePhase::Input, [this] { Refresh(); });
}

void Joystick::OnDisabled() {
  m_InputHook.Reset();
  m_PointerActive = m_KeyActive = false;
  m_Raw = m_Axes = glm::vec2(0);
}

glm::vec2 Joystick::ApplyDeadZone(glm::vec2 v) const {
  const float len = glm::length(v);
  if (len < deadZone || len <= 0) return glm::vec2(0);
  // Rescaled so that the edge of the dead zone reads 0 and full deflection still reads 1.
  const float scaled = (len - deadZone) / (1.0f - deadZone);
  return v / len * glm::min(scaled, 1.0f);
}

void Joystick::Refresh() {
  if (s_Steering) {
    m_PointerActive = false;
    m_KeyActive = s_Steer != glm::vec2(0);
    m_Raw = glm::length(s_Steer) > 1 ? glm::normalize(s_Steer) : s_Steer;
    m_Axes = m_Raw;
    return;
  }
  // A press the interface took (a button) never steers.
  if (Input::GetPointerDown() && !Input::IsPointerClaimed()) {
    m_PointerActive = true;
    m_Origin = Input::PointerDownPosition();
  }
  if (!Input::GetPointer() || Input::IsPointerClaimed()) m_PointerActive = false;

  glm::vec2 raw(0);
  if (m_PointerActive) {
    const glm::vec2 drag = Input::PointerPosition() - m_Origin;
    raw = glm::vec2(drag.x, -drag.y) / Radius();  // screen y grows downwards, the axis up
    if (glm::length(raw) > 1) raw = glm::normalize(raw);
  }
  glm::vec2 keys(0);
  keys.x += (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) ? 1.0f : 0.0f;
  keys.x -= (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) ? 1.0f : 0.0f;
  keys.y += (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) ? 1.0f : 0.0f;
  keys.y -= (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) ? 1.0f : 0.0f;
  m_KeyActive = keys != glm::vec2(0);
  if (m_KeyActive) {
    // Keys win over the pointer; a diagonal is as fast as a straight line.
    m_Raw = glm::normalize(keys);
    m_Axes = m_Raw;
    return;
  }
  m_Raw = raw;
  m_Axes = ApplyDeadZone(raw);
}
