#pragma once
// PlayerController: reads the stick for the player's Mover and owns the movement lock (the
// joystick's enabled flag).
#include "economy/MovementRequests.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Joystick;
class Mover;
class GameManager;

class PlayerController : public Component {
 public:
  void EnableMovement();
  void DisableMovement();
  bool IsMovementLocked() const;

  // Lock requests raised by the purchase spots and the progression sweep.
  static inline Event<>& m_EnableMovementRequests = MovementRequests::m_Enable;
  static inline Event<>& m_DisableMovementRequests = MovementRequests::m_Disable;

  Ref<Joystick> m_FloytingJoystick;
  Ref<Mover> m_Mover;
  Ref<GameManager> m_GameManager;

  template <class V>
  void Visit(V& v) {
    v("m_Mover", m_Mover, kRequired);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  Subscription m_OnEnable, m_OnDisable;
};
