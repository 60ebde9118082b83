#pragma once
// A game scene in miniature: a preference store in a temporary folder, the save system, and helpers
// to put saveable objects into the scene.
#include <string>

#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "core/SavingWrapper.h"
#include "core/UIManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"
#include "support/EngineFixture.h"
#include "support/BuiltInTexts.h"
#include "support/TempDir.h"

class GameFixture : public EngineFixture {
 protected:
  GameFixture() {
    ProcessState::Reset();
    UseBuiltInTexts();
    OpenStore();
  }
  ~GameFixture() override {
    PreferenceStore::SetCurrent(nullptr);
    ProcessState::Reset();
  }

  void OpenStore() {
    store = std::make_unique<PreferenceStore>();
    store->Open(dir / "preferences.db");
    PreferenceStore::SetCurrent(store.get());
  }
  // Writes records straight into the store, as an earlier run would have left them.
  void Seed(const std::string& key, const std::string& value) {
    store->SetString(key, value);
    store->Save();
  }
  // The save system's object; its wrapper loads every entity when it comes into play.
  SavingWrapper& MakeSaveSystem() {
    SceneObject& o = scene->CreateObject("SaveSystem");
    o.AddComponent<SavingSystem>();
    auto& wrapper = o.AddComponent<SavingWrapper>();
    engine.Place(o);
    return wrapper;
  }
  // An entity object, dormant so a test can add components before it comes into play.
  SceneObject& Entity(const std::string& id, const std::string& name = "") {
    SceneObject& o = scene->CreateObject(name.empty() ? id : name);
    o.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
    return o;
  }
  SaveProgression& Wallet(SceneObject& o, SavingWrapper* wrapper, UIManager* ui = nullptr) {
    auto& w = o.AddComponent<SaveProgression>();
    w.m_SavingWrapper = wrapper;
    w.m_SaveableEntity = o.GetComponent<SaveableEntity>();
    w.m_UIManager = ui;
    return w;
  }

  TempDir dir;
  std::unique_ptr<PreferenceStore> store;
};
