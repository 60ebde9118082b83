/*
 * Feeds the joystick's direction to the player's mover frame by frame, and lets requests from
 * elsewhere lock and unlock movement. The lock has no flag of its own: the joystick's enabled
 * state is the lock, so the request handlers write it, and the query and the frame step read it.
 * The two subscriptions last from enable to disable, so a disabled controller does not react to
 * requests.
 */
#include "player/PlayerController.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"

namespace {
bool AnyMoveKeyDown() {
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
    if (Input::GetKeyDown(k)) return true;
  return false;
}
}  // namespace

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

// A missing joystick counts as locked.
bool PlayerController::IsMovementLocked() const { return !m_FloytingJoystick || !m_FloytingJoystick->IsEnabled(); }

void PlayerController::OnFrame() {
  // The first touch hides the control hint; on a desktop the first step taken with the keys is one.
  if ((Input::GetPointerDown() || AnyMoveKeyDown()) && m_GameManager) m_GameManager->DisableTutorial();
  // A disabled stick counts as released even while a finger rests on it, so locking in mid-drag
  // leads to the cancel below on the next frame.
  if (m_FloytingJoystick && m_FloytingJoystick->IsEnabled() && m_FloytingJoystick->IsHeld()) {
    m_Mover->SetMoveDirection(m_FloytingJoystick->Horizontal(), m_FloytingJoystick->Vertical());
    return;
  }
  m_Mover->AnimationMoveTransitionCancel();
}
