#include "app/GameSession.h"

#include "content/GameScenes.h"
#include "core/GameManager.h"
#include "core/PeristentObjectSpawner.h"
#include "core/SceneLoader.h"
#include "core/SaveableEntity.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"
#include "publisher/Orvale.h"

GameSession::GameSession(const std::string& dataDir) {
  // A session starts from the state of a fresh process, so a restart within one process is honest.
  GameManager::ResetProcessState();
  Orvale::ResetForNewProcess();
  PeristentObjectSpawner::hasSpawned = false;
  SceneLoader::Instance = nullptr;
  SaveableEntity::globalLookup.clear();
  Time::Reset();

  DataPaths::SetPersistentDataPath(dataDir);
  m_Store.Open(dataDir + "/preferences.db");
  PreferenceStore::SetCurrent(&m_Store);
  m_Engine = std::make_unique<Engine>();
  GameScenes::Register(*m_Engine);
}

GameSession::~GameSession() {
  m_Engine.reset();
  PreferenceStore::SetCurrent(nullptr);
}

void GameSession::Start() { m_Engine->LoadSceneNow(GameScenes::kLoading); }

bool GameSession::InGameScene() const {
  return m_Engine->ActiveScene() && m_Engine->ActiveScene()->Name() == GameScenes::kGame;
}
