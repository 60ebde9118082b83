#include "core/SavingSystem.h"

#include <optional>

#include "core/SaveableEntity.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/data/PreferenceStore.h"

namespace {

// A record is a map of components, each a map of texts: two levels of JSON, a few dozen values and a
// few hundred bytes as the game writes it. The limits leave room for records a later version writes
// and refuse, before parsing, one that could only have been damaged or forged.
constexpr JsonLimits kRecordLimits{.maxBytes = 4u << 20, .maxDepth = 8, .maxValues = 1u << 18};

}  // namespace

PreferenceStore& SavingSystem::Store() { return PreferenceStore::Current(); }

std::string SavingSystem::Serialize(SaveableEntity& entity) { return entity.CaptureState().dump(); }

std::optional<std::string> SavingSystem::Changed(SaveableEntity& entity) {
  Json state = entity.CaptureState();
  // An object whose record could not be read writes nothing until it really changes, so the
  // record stays on disk for a later version (or a person) to mend.
  if (entity.StillAsUnread(state)) return std::nullopt;
  return state.dump();
}

void SavingSystem::OnCreated() {
  if (Scene* scene = Object().GetScene()) {
    m_FrameEnd = scene->GetEngine().AddPhaseHook(FramePhase::Draw, [this] { Flush(); });
    m_Hooked = true;
  }
}

void SavingSystem::OnDestroyed() {
  Flush();
  m_FrameEnd = Subscription();
  m_Hooked = false;
}

void SavingSystem::Flush() {
  if (!m_FlushDue) return;
  m_FlushDue = false;
  if (Store().HasPendingChanges()) Store().Save();
}

void SavingSystem::CaptureState(SaveableEntity& entity) {
  auto json = Changed(entity);
  if (!json) return;
  Store().SetString(entity.GetUniqueIdentifier(), std::move(*json));
  Scene* scene = Object().GetScene();
  if (m_Hooked && scene && scene->GetEngine().InFrame()) {
    m_FlushDue = true;  // committed at the frame's end, before it is drawn
    return;
  }
  Store().Save();
}

void SavingSystem::CaptureAllStates() {
  for (SaveableEntity* entity : Engine::Current()->FindObjectsOfType<SaveableEntity>()) {
    auto json = Changed(*entity);
    if (!json) continue;
    Log::Info("JSON: " + *json);
    Store().SetString(entity->GetUniqueIdentifier(), std::move(*json));
  }
  Store().Save();
}

void SavingSystem::Restore(SaveableEntity& entity) {
  auto text = Store().Get(entity.GetUniqueIdentifier());
  if (!text) return;  // no record: the entity keeps the values it was authored with
  try {
    auto read = JsonReader::Parse(*text, kRecordLimits);
    if (!read)
      throw SaveDataError("The saved record \"" + entity.GetUniqueIdentifier() + "\" is not valid JSON: " + read.error);
    entity.RestoreState(*read.value);
  } catch (const SaveDataError&) {
    // The record stays as it is until the object really changes.
    entity.MarkRecordUnread(entity.CaptureState());
    throw;
  }
}

void SavingSystem::RestoreState() {
  for (SaveableEntity* entity : Engine::Current()->FindObjectsOfType<SaveableEntity>()) {
    try {
      Restore(*entity);
    } catch (const SaveDataError& e) {
      // One bad record spoils only its own object: the others are read all the same.
      Log::Error(std::string(e.what()) + " The record \"" + entity->GetUniqueIdentifier() + "\" is kept as it is; \"" +
                 entity->Object().Name() + "\" plays on with what could be read of it and saves over the record only once it changes.");
    }
  }
}

void SavingSystem::RestoreOneState(SaveableEntity& entity) { Restore(entity); }

Routine SavingSystem::ReloadScene(std::string saveFile) {
  auto load = Engine::Current()->LoadSceneAsync(0);
  co_await WaitFor(load);
  RestoreState();
}
