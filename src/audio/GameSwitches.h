#pragma once
// GameSwitches: where the sound bank reads (and tests set) the game manager's sound and music
// switches.
#include "core/GameManager.h"

inline bool IsGameSoundOn() { return GameManager::m_IsSoundOn; }
inline bool IsGameMusicOn() { return GameManager::m_IsMusicOn; }
inline void SetGameSwitches(bool soundOn, bool musicOn) {
  GameManager::m_IsSoundOn = soundOn;
  GameManager::m_IsMusicOn = musicOn;
}
