#pragma once
// SavingSystem: writes entities' records to the preference store and reads them back.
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
  // Loads every entity on an active object that has a record. A bad record throws SaveDataError,
  // ending the load there; what was restored before it stays restored.
  void RestoreState();
  void Load() { RestoreState(); }
  void RestoreOneState(SaveableEntity& entity);
  // Loads the scene with build index 0, then every entity.
  Routine ReloadScene(std::string saveFile);

  static std::string Serialize(SaveableEntity& entity);

 private:
  static PreferenceStore& Store();
  void Restore(SaveableEntity& entity);
};
