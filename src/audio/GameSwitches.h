#pragma once
// GameSwitches: where the sound bank reads the game manager's sound and music switches. Until the
// game manager is part of the build, a stand-in pair of flags answers (both on).
#if __has_include("core/GameManager.h")
#include "core/GameManager.h"
inline bool IsGameSoundOn() { return GameManager::m_IsSoundOn; }
inline bool IsGameMusicOn() { return GameManager::m_IsMusicOn; }
inline void SetGameSwitches(bool soundOn, bool musicOn) {
  GameManager::m_IsSoundOn = soundOn;
  GameManager::m_IsMusicOn = musicOn;
}
#else
struct GameSwitchesStandIn {
  static inline bool m_IsSoundOn = true;
  static inline bool m_IsMusicOn = true;
};
inline bool IsGameSoundOn() { return GameSwitchesStandIn::m_IsSoundOn; }
inline bool IsGameMusicOn() { return GameSwitchesStandIn::m_IsMusicOn; }
inline void SetGameSwitches(bool soundOn, bool musicOn) {
  GameSwitchesStandIn::m_IsSoundOn = soundOn;
  GameSwitchesStandIn::m_IsMusicOn = musicOn;
}
#endif
