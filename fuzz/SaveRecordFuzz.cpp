// Save records as the store hands them back at start: the shipped gym is built once, and each input
// is the record of one of its saved objects (the first byte picks which). A record is refused with a
// SaveDataError, which spoils only its own object, or read; nothing else may come out of it.
#include <cstdint>
#include <string>
#include <vector>

#include "content/CorePrefabs.h"
#include "content/GamePrefabs.h"
#include "content/LevelFile.h"
#include "core/ISaveable.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/PreferenceStore.h"

namespace {

struct Gym {
  PreferenceStore store;  // in memory only
  Engine engine;
  SavingSystem* saving = nullptr;
  std::vector<SaveableEntity*> entities;

  Gym() {
    Log::SetConsoleOff();
    PreferenceStore::SetCurrent(&store);
    GamePrefabs::RegisterAll();
    engine.RegisterScene("Gym", [](Scene&) {});
    Scene& scene = engine.LoadSceneNow("Gym");
    CorePrefabs::GameSystems(scene);
    LevelFile::BuildFile(scene, PUMPED_FUZZ_LEVEL);
    saving = engine.FindObjectOfType<SavingSystem>();
    for (SaveableEntity* e : engine.FindObjectsOfType<SaveableEntity>())
      if (!e->GetUniqueIdentifier().empty()) entities.push_back(e);
    if (!saving || entities.empty()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Gym gym;
  if (size == 0) return 0;
  SaveableEntity& entity = *gym.entities[data[0] % gym.entities.size()];
  gym.store.SetString(entity.GetUniqueIdentifier(), std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    gym.saving->RestoreOneState(entity);
  } catch (const SaveDataError&) {
  }
  return 0;
}
