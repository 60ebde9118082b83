#include "core/ProcessState.h"

#include "core/GameManager.h"
#include "core/PeristentObjectSpawner.h"
#include "core/SaveableEntity.h"
#include "core/SceneLoader.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleRemoteConfig.h"

void ProcessState::Reset() {
  GameManager::ResetProcessState();
  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::ResetForNewProcess();
  PeristentObjectSpawner::hasSpawned = false;
  SceneLoader::Instance = nullptr;
  SaveableEntity::globalLookup.clear();
}
