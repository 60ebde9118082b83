#pragma once
// A game scene with the core's systems as the game builds them (CorePrefabs::GameSystems): the save
// system, the HUD with the coin counter and the floating stick, the wallet and the game manager,
// in play. Frames are one physics step long. The growing gym's and the staff's fixtures build on it.
#include "content/CorePrefabs.h"
#include "content/GameScenes.h"
#include "core/GameFixture.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "core/SavingWrapper.h"
#include "core/UIManager.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Joystick.h"
#include "support/SceneWiring.h"

class GymFixture : public GameFixture {
 protected:
  static constexpr float kStep = Time::kPhysicsStep;

  GymFixture() {
    Orvale::remoteConfig.InterstitialFromLevel = 1;
    SceneObject& systems = *CorePrefabs::GameSystems(*scene);
    wrapper = systems.GetComponentInChildren<SavingWrapper>(true);
    wallet = systems.GetComponentInChildren<SaveProgression>(true);
    gm = systems.GetComponentInChildren<GameManager>(true);
    joystick = systems.GetComponentInChildren<Joystick>(true);
    engine.Place(systems);
  }

  void Steps(int n) { Frames(n, kStep); }
  void StepSeconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
  int Money() const { return wallet->m_Money; }
  std::string Record(const std::string& id) { return store->GetString(id, ""); }
  // The game's wiring of the scene's shared objects (support/SceneWiring.h): WireServices for every
  // object, Wire for one object built later.
  void WireServices() { WireScene(*scene); }
  void Wire(SceneObject& o) const { WireObject(*scene, o); }
  // The wallet's saved record.
  std::string WalletRecord() { return Record(GameScenes::kWalletId); }

  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  SavingWrapper* wrapper = nullptr;
  SaveProgression* wallet = nullptr;
  GameManager* gm = nullptr;
  Joystick* joystick = nullptr;
};
