#pragma once
// TinyGym: a complete small gym from the game's prefabs, for headless tests and tools — the hall
// with its floor and sun, the systems, labels, money pool and wallet icons, a wallet, the reception
// desk with its queue and pile, a customer spawner, a bench, a treadmill, a shower and the player.
// The caller owns the engine and its services (tweens, physics, navigation); the hall's floor adds
// itself to the navigation mesh and builds it at the first frame.
#include <vector>

#include "content/prefabs/GymPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "content/prefabs/WalkableFloor.h"
#include "core/SaveProgression.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/ClientPayMoney.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ReceptionDesk.h"
#include "economy/MoneyObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/nav/Navigation.h"

struct TinyGym {
  TinyGym(Engine& engine, Scene& scene) {
    root = &scene.CreateObject("Gym");
    auto put = [&](SceneObject& o, glm::vec3 at, float yaw = 0) -> SceneObject& {
      o.GetTransform().SetLocalPosition(at);
      o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
      return o;
    };
    // The game's hall, 30 m square and open on every side, with its sun.
    SceneObject& hall = put(GymPrefabs::Hall(scene, root), {0, 0, 2});
    auto& floor = *hall.GetComponent<WalkableFloor>();
    floor.m_Size = {30, 30};
    floor.m_BackWall = floor.m_SideWalls = false;
    VisitPrefabs::VisitSystems(scene, root);
    VisitPrefabs::LabelManager(scene, root);
    pool = VisitPrefabs::MoneyPool(scene, root).GetComponent<MoneyObjectPool>();
    VisitPrefabs::MoneyHud(scene, root);
    SceneObject& walletObject = scene.CreateObject("Wallet", root);
    wallet = &walletObject.AddComponent<SaveProgression>();
    spawner = put(VisitPrefabs::CustomerSpawner(scene, root), {0, 0, 12}).GetComponent<AiCharacterSpawner>();
    machines.push_back(put(VisitPrefabs::Equipment(scene, root, InteractiveObjectEnum::WeightBar_Bench), {-6, 0, 4})
                           .GetComponent<InteractiveEnvironment>());
    machines.push_back(put(VisitPrefabs::Equipment(scene, root, InteractiveObjectEnum::Tredmil), {6, 0, 4})
                           .GetComponent<InteractiveEnvironment>());
    shower = put(VisitPrefabs::Equipment(scene, root, InteractiveObjectEnum::Shower), {-6, 0, -5})
                 .GetComponent<InteractiveEnvironment>();
    desk = put(VisitPrefabs::ReceptionDesk(scene, root), {0, 0, 0}).GetComponent<ReceptionDesk>();
    player = &put(VisitPrefabs::Player(scene, root), {9, 0, -4});
    engine.Place(*root);
  }

  // Puts the player on a spot (the desk's zone, a training zone, a repair spot, a bundle).
  void PlayerTo(glm::vec3 at) const { player->GetTransform().SetPosition(at); }
  glm::vec3 DeskZone() const { return desk->Object().Find("Zone")->GetTransform().Position(); }
  // Inside the training zone, beside the customer's spot rather than on it.
  glm::vec3 TrainingZone(const InteractiveEnvironment& e) const {
    return e.Object().Find("TrainingArea")->GetTransform().Position() + glm::vec3(1.0f, 0, 0.5f);
  }
  glm::vec3 RepairSpot(const InteractiveEnvironment& e) const { return e.Object().Find("RepairSpot")->GetTransform().Position(); }

  SceneObject* root = nullptr;
  SceneObject* player = nullptr;
  ReceptionDesk* desk = nullptr;
  AiCharacterSpawner* spawner = nullptr;
  MoneyObjectPool* pool = nullptr;
  SaveProgression* wallet = nullptr;
  std::vector<InteractiveEnvironment*> machines;
  InteractiveEnvironment* shower = nullptr;
};
