#pragma once
// SavingSystem: writes entities' records to the preference store and reads them back.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SaveableEntity;
class PreferenceStore;

class SavingSystem : public Component {
 public:
  // Saves one entity and flushes the store. Inside a frame the flush waits for the frame's end,
  // before its picture is drawn: what the player is shown is on disk, and the saves one frame
  // makes (three coins arriving, a payment and the wallet it came from) are one commit.
  void CaptureState(SaveableEntity& entity);
  // Commits what this frame's saves left pending.
  void Flush();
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

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static PreferenceStore& Store();
  Subscription m_FrameEnd;
  bool m_Hooked = false;
  bool m_FlushDue = false;
  void Restore(SaveableEntity& entity);
  // The entity's record text, or nothing when the save would only rewrite an unread record.
  static std::optional<std::string> Changed(SaveableEntity& entity);
};
