/*
 * Passes the held stick's axes to the Mover each frame, or has the Mover cancel its move animation
 * when the stick is released, disabled or absent. Movement requests arrive as events while the
 * component is enabled and flip the stick's enabled flag, which OnFrame reads back.
 */
#include "player/PlayerController.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"

void PlayerController::OnEnabled() {
  m_OnEnable = m_EnableMovementRequests.Subscribe([this] { EnableMovement(); });
  m_OnDisable = m_DisableMovementRequests.Subscribe([this] { DisableMovement(); });
}

void PlayerController::OnDisabled() {
  m_OnEnable.Reset();
  m_OnDisable.Reset();
}

void PlayerController::EnableMovement() {
  if (m_FloytingJoystick) m_FloytingJoystick->SetEnabled(true);
}

void PlayerController::DisableMovement() {
  if (m_FloytingJoystick) m_FloytingJoystick->SetEnabled(false);
}

// With no stick assigned, movement counts as locked.
bool PlayerController::IsMovementLocked() const { return !m_FloytingJoystick || !m_FloytingJoystick->IsEnabled(); }

void PlayerController::OnFrame() {
  // Stands before the stick test, so a press reaches the game manager even while movement is
  // locked.
  if (Input::GetPointerDown() && m_GameManager) m_GameManager->DisableTutorial();
  if (m_FloytingJoystick && m_FloytingJoystick->IsEnabled() && m_FloytingJoystick->IsHeld()) {
    m_Mover->SetMoveDirection(m_FloytingJoystick->Horizontal(), m_FloytingJoystick->Vertical());
    return;
  }
  m_Mover->AnimationMoveTransitionCancel();
}
