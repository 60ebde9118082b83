#include "content/GameScenes.h"

#include <filesystem>

#include "content/CorePrefabs.h"
#include "content/GamePrefabs.h"
#include "content/GymLevels.h"
#include "core/LevelLoader.h"
#include "core/SaveableEntity.h"
#include "content/LevelFile.h"
#include "content/SceneServices.h"
#include "content/prefabs/GrowthKit.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/GymPrefabs.h"
#include "content/prefabs/PanelPalettes.h"
#include "content/prefabs/WalkableFloor.h"
#include "content/prefabs/PanelPrefabs.h"
#include "content/prefabs/StaffPrefabs.h"
#include "player/Mover.h"
#include "core/UIManager.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "economy/Unlockobecjtcount.h"
#include "player/Tutorials.h"
#include "core/GameManager.h"
#include "player/DebugPanel.h"
#include "player/OptionPanel.h"
#include "platform/render/Material.h"
#include "publisher/Orvale.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"

namespace {
// The gym's palettes: the colours of its building (walls, door, mats) and its floor tiles, as built
// and in the recoloured variants. Made once from the textures as they first are, so that a game
// scene made again after a palette change starts its round from the gym's own colours.
void UseGymPalettes(SceneObject& panels) {
  const std::shared_ptr<Material> building = GrowthKit::Get().palette;
  const std::shared_ptr<Material> floor = GymPrefabs::FloorMaterial();
  static const std::vector<Textures> palettes = PanelPalettes::Variants(building->MainTexture(), floor->MainTexture());
  PanelPrefabs::UsePalettes(panels, building, floor, palettes);
  // The developer's round goes on from the palette the remote choice puts on the gym.
  const int remote = Orvale::remoteConfig.ColorPalleteChange;
  if (auto* developer = panels.GetComponent<DebugPanel>(); developer && remote >= 0 && remote < int(palettes.size()))
    developer->m_PalleteIndex = remote;
}
}  // namespace

std::string GameScenes::DefaultLevelFile() { return DataPaths::AssetsDir() + "/levels/gym.json"; }
std::string GameScenes::DefaultLevelList() { return DataPaths::AssetsDir() + "/levels/levels.json"; }

SceneObject& GameScenes::BuildSystemsAndPanels(Scene& scene) {
  SceneObject* systems = CorePrefabs::GameSystems(scene);
  // The options and developer windows; the game manager shows restored switches through them.
  SceneObject& panels = PanelPrefabs::Panels(scene, systems);
  if (auto* gm = systems->GetComponentInChildren<GameManager>(true))
    gm->m_OptionPanel = panels.GetComponent<OptionPanel>();
  // The panels (under the systems) take the stick even when no level comes.
  SceneServices::From({systems}).Wire(*systems);
  return *systems;
}

void GameScenes::Register(Engine& engine, const std::string& levelFile) {
  GamePrefabs::RegisterAll();
  std::string level = levelFile;
  if (level.empty() && std::filesystem::exists(DefaultLevelList())) level = DefaultLevelList();
  if (level.empty() && std::filesystem::exists(DefaultLevelFile())) level = DefaultLevelFile();
  engine.RegisterScene(kLoading, [](Scene& s) { CorePrefabs::LoadingScene(s); });
  engine.RegisterScene(kGame, [level](Scene& s) {
    SceneObject* systems = &BuildSystemsAndPanels(s);
    if (level.empty()) return;
    SceneObject* built = nullptr;
    try {
      // The game's gyms: the level loader holds the list and the gym the player is in, saved, and
      // the scene builds that gym.
      const std::vector<GymLevels::Entry> entries = GymLevels::EntriesOf(level);
      SceneObject& levels = s.CreateObject(kLevels, systems);
      levels.AddComponent<SaveableEntity>().SetUniqueIdentifier(LevelLoader::kSaveId);
      auto& loader = levels.AddComponent<LevelLoader>();
      loader.m_LevelLoad = true;  // built here, before the scene comes into play
      loader.m_GameLevels = std::make_shared<GameLevels>();
      for (const GymLevels::Entry& entry : entries) {
        GameLevels::Entry e;
        e.m_Levels.LevelMap = [entry](Scene& scene) -> SceneObject* {
          return &LevelFile::Build(scene, GymLevels::LevelDocument(entry), entry.file);
        };
        loader.m_GameLevels->m_Levels.push_back(std::move(e));
      }
      loader.level = entries.size() > 1 ? LevelLoader::SavedLevel(static_cast<int>(entries.size())) : 0;
      SceneObject& gym = *loader.m_GameLevels->m_Levels[loader.level].m_Levels.LevelMap(s);
      loader.m_Level = &gym;
      built = &gym;
      // The player buys, takes money bags and switches the floor zones wherever the level puts it.
      if (auto* player = gym.GetComponentInChildren<Mover>(true)) {
        GrowthPrefabs::AttachPlayerParts(player->Object());
        StaffPrefabs::AddPlayerParts(player->Object());
      }
      // The core's screens and systems reach the level's hint, counter and reward panel.
      auto* gm = systems->GetComponentInChildren<GameManager>(true);
      auto* ui = systems->GetComponentInChildren<UIManager>(true);
      if (gm) {
        if (auto* c = gym.GetComponentInChildren<RewardPanel>(true)) gm->m_RewardPanel = c;
        if (auto* c = gym.GetComponentInChildren<RewardManager>(true)) gm->m_RewardManager = c;
        if (auto* c = gym.GetComponentInChildren<Unlockobecjtcount>(true)) gm->m_Unlockobecjtcount = c;
      }
      if (ui)
        if (auto* c = gym.GetComponentInChildren<Tutorials>(true)) ui->m_Tutorials = c;
      // The scene's shared objects (the stick, the camera rig, the save system, ...), handed to
      // everything that uses them.
      const SceneServices services = SceneServices::From({systems, &gym});
      services.Wire(*systems);
      services.Wire(gym);
      // A gym with a hall gets its palettes now that it is built; the remote choice dresses it as
      // the panels come into play.
      SceneObject* panels = systems->Find(PanelPrefabs::kPanels);
      if (panels && gym.GetComponentInChildren<WalkableFloor>(true)) UseGymPalettes(*panels);
      // The level checked what it and its prefabs set; the core's systems, the panels, the player's
      // parts and every reference the scene's builder hands out are wired only now.
      LevelFile::CheckWired(*systems, "the game's systems");
      if (panels) LevelFile::CheckWired(*panels, "the game's panels");
      LevelFile::CheckWired(gym, level);
    } catch (const LevelError& e) {
      // A level refused once it was built (a required reference its player parts or the scene's
      // wiring left unset) does not run half-wired.
      if (built) s.GetEngine().DestroyNow(*built);
      Log::Error(std::string("The level was not loaded: ") + e.what());
    }
  });
}

void GameScenes::CheckLevelFile(const std::string& levelFile) {
  GamePrefabs::RegisterAll();
  for (const GymLevels::Entry& entry : GymLevels::EntriesOf(levelFile)) {
    Json level = GymLevels::LevelDocument(entry);
    Engine scratch;
    scratch.RegisterScene("LevelCheck", [](Scene&) {});
    Scene& scene = scratch.LoadSceneNow("LevelCheck");
    CorePrefabs::GameSystems(scene);  // the level may refer to the core's objects
    SceneObject& root = LevelFile::Build(scene, level, entry.file);
    scratch.DestroyNow(root);
  }
}
