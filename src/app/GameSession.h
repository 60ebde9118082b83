#pragma once
// GameSession: one run of the game in this process: the engine with the game's scenes and the
// preference store of the data folder.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"

class GameSession {
 public:
  explicit GameSession(const std::string& dataDir);
  ~GameSession();

  Engine& GetEngine() { return *m_Engine; }
  PreferenceStore& Store() { return m_Store; }
  // Loads the loading scene; the game scene follows by itself.
  void Start();
  bool InGameScene() const;

 private:
  PreferenceStore m_Store;
  std::unique_ptr<Engine> m_Engine;
};
