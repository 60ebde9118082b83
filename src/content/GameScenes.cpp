#include "content/GameScenes.h"

#include <filesystem>

#include "content/CorePrefabs.h"
#include "content/GamePrefabs.h"
#include "content/LevelFile.h"
#include "content/prefabs/PanelPrefabs.h"
#include "core/GameManager.h"
#include "player/OptionPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"

std::string GameScenes::DefaultLevelFile() { return DataPaths::AssetsDir() + "/levels/gym.json"; }

void GameScenes::Register(Engine& engine, const std::string& levelFile) {
  GamePrefabs::RegisterAll();
  std::string level = levelFile;
  if (level.empty() && std::filesystem::exists(DefaultLevelFile())) level = DefaultLevelFile();
  engine.RegisterScene(kLoading, [](Scene& s) { CorePrefabs::LoadingScene(s); });
  engine.RegisterScene(kGame, [level](Scene& s) {
    SceneObject* systems = CorePrefabs::GameSystems(s);
    // The options and developer windows; the game manager shows restored switches through them.
    SceneObject& panels = PanelPrefabs::Panels(s, systems);
    if (auto* gm = systems->GetComponentInChildren<GameManager>(true))
      gm->m_OptionPanel = panels.GetComponent<OptionPanel>();
    if (level.empty()) return;
    try {
      LevelFile::BuildFile(s, level);
    } catch (const LevelError& e) {
      Log::Error(std::string("The level was not loaded: ") + e.what());
    }
  });
}

void GameScenes::CheckLevelFile(const std::string& levelFile) {
  GamePrefabs::RegisterAll();
  Json level = LevelFile::ReadFile(levelFile);
  Engine scratch;
  scratch.RegisterScene("LevelCheck", [](Scene&) {});
  Scene& scene = scratch.LoadSceneNow("LevelCheck");
  CorePrefabs::GameSystems(scene);  // the level may refer to the core's objects
  SceneObject& root = LevelFile::Build(scene, level, levelFile);
  scratch.DestroyNow(root);
}
