#pragma once
// A small gym built in code for the visit's rules: a floor to walk on, the label manager with the
// bar labels, the money pool, the equipment registry, machines, showers, customers and a player
// collider that a test moves by hand. Frames are stepped at a fixed frame time. Every object but the
// player's collider is the game's own prefab, so a test sees what the game builds.
#include <optional>
#include <string>

#include "content/prefabs/VisitPrefabs.h"
#include "core/SaveProgression.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/AiMover.h"
#include "customers/ClientPayMoney.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/CostumerTips.h"
#include "customers/FatController.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ReceptionDesk.h"
#include "customers/Shower.h"
#include "customers/ShowerActivitie.h"
#include "customers/TrainingArea.h"
#include "customers/TrainingAreaManager.h"
#include "customers/TrainingLabel.h"
#include "customers/WeightBarBench.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"
#include "staff/FixLabel.h"
#include "staff/FixingArea.h"
#include "staff/FixingAreaManager.h"
#include "support/EngineFixture.h"
#include "support/SceneWiring.h"

class VisitFixture : public EngineFixture {
 protected:
  VisitFixture() {
    Random::Seed(2026);
    Orvale::remoteConfig = RemoteGameConfig{};
    nav.Mesh().AddFloorRect({0, 0, 0}, {40, 40});
    nav.Mesh().Build();
  }

  // A built object put at a place and brought into play.
  SceneObject& Placed(SceneObject& o, glm::vec3 at = glm::vec3(0)) {
    o.GetTransform().SetLocalPosition(at);
    engine.Place(o);
    return o;
  }
  // The game's systems; the fixtures differ from the game only in what they pass in.
  LabelManager& Labels() { return *Placed(VisitPrefabs::LabelManager(*scene, nullptr)).GetComponent<LabelManager>(); }
  MoneyObjectPool& Pool() { return *Placed(VisitPrefabs::MoneyPool(*scene, nullptr)).GetComponent<MoneyObjectPool>(); }
  InteractiveActivitiesManager& Registry() {
    return *Placed(VisitPrefabs::VisitSystems(*scene, nullptr)).GetComponent<InteractiveActivitiesManager>();
  }

  // The game's machine of a kind, with its use and waiting spots, its training zone, tips and repair
  // spot. `type` overrides the list it goes on, as a level may.
  struct Machine {
    SceneObject* root;
    InteractiveEnvironment* equipment;
    WeightBarBench* bench = nullptr;
    Shower* shower = nullptr;
    TrainingArea* area = nullptr;
    CostumerTips* tips = nullptr;
    FixingArea* fix = nullptr;
    // Where the player stands to coach (inside the training zone) and to repair.
    glm::vec3 TrainingZone() const { return area->GetTransform().Position(); }
    glm::vec3 RepairSpot() const { return fix->GetTransform().Position(); }
  };
  Machine MakeMachine(const std::string& name, glm::vec3 at,
                      InteractiveObjectEnum kind = InteractiveObjectEnum::WeightBar_Bench,
                      std::optional<EnvironmentType> type = std::nullopt) {
    SceneObject& o = VisitPrefabs::Equipment(*scene, nullptr, kind);
    o.SetName(name);
    Machine m{&o, o.GetComponent<InteractiveEnvironment>()};
    if (type) m.equipment->m_EnvironmentType = *type;
    m.bench = o.GetComponent<WeightBarBench>();
    m.shower = o.GetComponent<Shower>();
    m.area = o.GetComponentInChildren<TrainingArea>(true);
    m.tips = o.GetComponentInChildren<CostumerTips>(true);
    m.fix = o.GetComponentInChildren<FixingArea>(true);
    Placed(o, at);
    return m;
  }

  // The game's customer, with short shower stays to keep the tests quick.
  static SceneObject& Customer(Scene& s, SceneObject* parent) {
    SceneObject& o = VisitPrefabs::Customer(s, parent);
    o.GetComponent<ShowerActivitie>()->m_MaxStayingInShowerTime = 2;
    return o;
  }

  AiCharacterSpawner& Spawner(glm::vec3 at) {
    return *Placed(VisitPrefabs::CustomerSpawner(*scene, nullptr, &VisitFixture::Customer), at).GetComponent<AiCharacterSpawner>();
  }

  // The game's desk at the origin, its queue running towards +z, with a chosen number of waiting
  // places and pile spots.
  ReceptionDesk& Desk(int places, float spawnTime = 1, int stackSpots = 2) {
    auto& desk = *VisitPrefabs::ReceptionDesk(*scene, nullptr, places, stackSpots).GetComponent<ReceptionDesk>();
    desk.m_ClientSpawnTime = spawnTime;
    Placed(desk.Object());
    return desk;
  }
  // Where the player stands to serve at the desk.
  glm::vec3 DeskZone(const ReceptionDesk& desk) const { return desk.Object().Find("Zone")->GetTransform().Position(); }

  // The game's player at a place, given the scene's shared objects as the game's scene builder
  // does; dormant until placed; a test moves it by hand.
  SceneObject& PlayerObject(glm::vec3 at) {
    SceneObject& o = VisitPrefabs::Player(*scene, nullptr);
    o.GetTransform().SetPosition(at);
    WireObject(*scene, o);
    return o;
  }

  // Steps until the predicate holds or the time runs out; true if it held.
  template <class P>
  bool RunUntil(P pred, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      engine.Step(kFrame);
    }
    return pred();
  }

  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  Navigation nav{engine};
};
