#include "content/GameScenes.h"

#include "content/CorePrefabs.h"
#include "platform/core/Engine.h"

void GameScenes::Register(Engine& engine) {
  engine.RegisterScene(kLoading, [](Scene& s) { CorePrefabs::LoadingScene(s); });
  engine.RegisterScene(kGame, [](Scene& s) { CorePrefabs::GameSystems(s); });
}
