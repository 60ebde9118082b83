#pragma once
// SavingWrapper: the game's one entry to saving and loading. Loads every entity as soon as it is
// created, so the scene's components find their saved values when they start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Fader;
class SaveableEntity;
class SavingSystem;

class SavingWrapper : public Component {
 public:
  void SaveOne(SaveableEntity& entity);
  void SaveAll();
  void Load();
  void loadOneState(SaveableEntity& entity);
  // Covers the screen over 0.1 s, then clears it over fadeInTime.
  Routine ReloadScene();

  float fadeInTime = 1.0f;
  Ref<Fader> m_Fader;

  template <class V>
  void Visit(V& v) {
    v("fadeInTime", fadeInTime);
    v("m_Fader", m_Fader);
  }

 protected:
  void OnCreated() override;

 private:
  SavingSystem* System();
  Ref<SavingSystem> m_SavingSystem;
};
