#pragma once
// GameEvents: the game-wide signals the core listens to. Each is raised by a system further up
// (the money bag, the panels, the purchase spots); those classes expose the same event under their
// own name, so raising it there reaches the listeners here.
#include "platform/core/Event.h"

struct GameEvents {
  static inline Event<> BagColide;                           // Reward.OnBagColide
  static inline Event<> OptionsSave;                         // OptionPanel.OnSave
  static inline Event<> AdDisableEnable;                     // DebugPanel.m_OnAdDisableEnable
  static inline Event<> ProjectTimeIncreaseDisableEnable;    // DebugPanel.m_OnProjectTimeIncreaseDisableEnable
  static inline Event<> IncreaseHowMuchObjectCountUnlocked;  // UnclokArea.m_IncreaseHowMuchObjectCountUnlocked
};
