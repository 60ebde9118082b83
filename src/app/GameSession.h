#pragma once
// GameSession: one run of the game in this process: the engine with the game's scenes and the
// preference store of the data folder.
#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"

class GameSession {
 public:
  // With audioDevice the run plays through the sound card; otherwise it mixes silently in memory.
  explicit GameSession(const std::string& dataDir, const std::string& levelFile = "", bool audioDevice = false);
  ~GameSession();

  Engine& GetEngine() { return *m_Engine; }
  PreferenceStore& Store() { return m_Store; }
  // Loads the loading scene; the game scene follows by itself.
  void Start();
  bool InGameScene() const;

 private:
  PreferenceStore m_Store;
  std::unique_ptr<Engine> m_Engine;
  std::unique_ptr<AudioEngine> m_Audio;
};
