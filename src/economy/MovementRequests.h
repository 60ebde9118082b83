#pragma once
// MovementRequests: the requests to lock and free the player's movement that purchase spots and the
// progression sweep raise; the player's controller listens to them.
#include "platform/core/Event.h"

struct MovementRequests {
  static inline Event<> m_Enable;
  static inline Event<> m_Disable;
};
