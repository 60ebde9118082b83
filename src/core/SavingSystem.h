#pragma once
// SavingSystem: writes entities' records to the preference store and reads them back.
#include <optional>
#include <string>

#include "platform/core/Component.h"

class SaveableEntity;
class PreferenceStore;

class SavingSystem : public Component {
 public:
  // Saves one entity and flushes the store.
  void CaptureState(SaveableEntity& entity);
  // Saves every entity on an active object and flushes the store once.
  void CaptureAllStates();
  void SaveAllCaptureStates() { CaptureAllStates(); }
  // Loads every entity on an active object that has a record. A record that cannot be read is
  // logged and spoils only its own entity: what was restored of it stays restored, the other
  // entities are loaded all the same, and the record is not written over until the entity changes.
  void RestoreState();
  void Load() { RestoreState(); }
  // Loads one entity; a record that cannot be read throws SaveDataError (and is kept the same way).
  void RestoreOneState(SaveableEntity& entity);
  // Loads the scene with build index 0, then every entity.
  Routine ReloadScene(std::string saveFile);

  static std::string Serialize(SaveableEntity& entity);

 private:
  static PreferenceStore& Store();
  void Restore(SaveableEntity& entity);
  // The entity's record text, or nothing when the save would only rewrite an unread record.
  static std::optional<std::string> Changed(SaveableEntity& entity);
};
