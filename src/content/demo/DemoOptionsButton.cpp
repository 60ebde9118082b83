/*
 * Switches the options panel on a click of either button: Toggle changes the input flags and the
 * joystick at once, while OnFrame moves the alpha towards the open or closed end.
 */
#include "content/demo/DemoOptionsButton.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"

void DemoOptionsButton::OnEnabled() {
  if (Button* b = button.Get()) m_Open1 = b->onClick.Subscribe([this] { Toggle(); });
  if (Button* b = closeButton.Get()) m_Close = b->onClick.Subscribe([this] { Toggle(); });
}

void DemoOptionsButton::OnDisabled() {
  m_Open1.Reset();
  m_Close.Reset();
}

void DemoOptionsButton::Toggle() {
  m_Open = !m_Open;
  if (Joystick* j = joystick.Get()) j->SetEnabled(!m_Open);
  if (CanvasGroup* g = panel.Get()) {
    g->interactable = m_Open;
    g->blocksRaycasts = m_Open;
  }
}

void DemoOptionsButton::OnFrame() {
  CanvasGroup* g = panel.Get();
  if (!g) return;
  // Fades run on unscaled time so that they work while the game is slowed or stopped.
  const float step = Time::UnscaledDeltaTime() / 0.2f;
  // A full fade takes 0.2 seconds; a toggle halfway turns it round from the alpha it has reached.
  g->alpha = std::clamp(g->alpha + (m_Open ? step : -step), 0.0f, 1.0f);
}
