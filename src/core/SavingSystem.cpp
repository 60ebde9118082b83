#include "core/SavingSystem.h"

#include "core/SaveableEntity.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/PreferenceStore.h"

PreferenceStore& SavingSystem::Store() { return PreferenceStore::Current(); }

std::string SavingSystem::Serialize(SaveableEntity& entity) { return entity.CaptureState().dump(); }

void SavingSystem::CaptureState(SaveableEntity& entity) {
  Store().SetString(entity.GetUniqueIdentifier(), Serialize(entity));
  Store().Save();
}

void SavingSystem::CaptureAllStates() {
  for (SaveableEntity* entity : Engine::Current()->FindObjectsOfType<SaveableEntity>()) {
    const std::string json = Serialize(*entity);
    Store().SetString(entity->GetUniqueIdentifier(), json);
    Log::Info("JSON: " + json);
  }
  Store().Save();
}

void SavingSystem::Restore(SaveableEntity& entity) {
  auto text = Store().Get(entity.GetUniqueIdentifier());
  if (!text) return;  // no record: the entity keeps the values it was authored with
  Json state;
  try {
    state = Json::parse(*text);
  } catch (const Json::parse_error& e) {
    throw SaveDataError("The saved record \"" + entity.GetUniqueIdentifier() + "\" is not valid JSON: " +
                        e.what());
  }
  entity.RestoreState(state);
}

void SavingSystem::RestoreState() {
  for (SaveableEntity* entity : Engine::Current()->FindObjectsOfType<SaveableEntity>()) Restore(*entity);
}

void SavingSystem::RestoreOneState(SaveableEntity& entity) { Restore(entity); }

Routine SavingSystem::ReloadScene(std::string saveFile) {
  auto load = Engine::Current()->LoadSceneAsync(0);
  co_await WaitFor(load);
  RestoreState();
}
