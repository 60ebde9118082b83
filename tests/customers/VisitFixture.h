#pragma once
// A small gym built in code for the visit's rules: a floor to walk on, the label manager with the
// bar labels, the money pool, the equipment registry, machines, showers, customers and a player
// collider that a test moves by hand. Frames are stepped at a fixed frame time. The bar labels and
// the money bundles and the customers are the game's own prefabs, so a test sees what the game builds.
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

class VisitFixture : public EngineFixture {
 protected:
  VisitFixture() {
    Random::Seed(2026);
    Orvale::remoteConfig = RemoteGameConfig{};
    nav.Mesh().AddFloorRect({0, 0, 0}, {40, 40});
    nav.Mesh().Build();
  }

  SceneObject& Point(const std::string& name, glm::vec3 at, SceneObject* parent = nullptr, float yaw = 0) {
    SceneObject& o = scene->CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
    return o;
  }

  LabelManager& Labels() {
    SceneObject& o = scene->CreateObject("LabelManager");
    auto& m = o.AddComponent<LabelManager>();
    for (LabelEnum k : {LabelEnum::ReceptionBarLabel, LabelEnum::TrainingBarLabel, LabelEnum::FixBarLabel})
      m.m_PrefebLabels.push_back({k, &VisitPrefabs::BarLabel});
    engine.Place(o);
    return m;
  }

  MoneyObjectPool& Pool() {
    SceneObject& o = scene->CreateObject("MoneyPool");
    o.AddComponent<MoneyObjectPool>().m_Money = &VisitPrefabs::MoneyBundle;
    engine.Place(o);
    return *o.GetComponent<MoneyObjectPool>();
  }

  InteractiveActivitiesManager& Registry() {
    SceneObject& o = scene->CreateObject("Registry");
    auto& r = o.AddComponent<InteractiveActivitiesManager>();
    o.AddComponent<TrainingAreaManager>();
    o.AddComponent<FixingAreaManager>();
    engine.Place(o);
    return r;
  }

  // A machine with its use and waiting spots, its training zone, tips and repair spot.
  struct Machine {
    SceneObject* root;
    InteractiveEnvironment* equipment;
    WeightBarBench* bench = nullptr;
    Shower* shower = nullptr;
    TrainingArea* area = nullptr;
    CostumerTips* tips = nullptr;
    FixingArea* fix = nullptr;
  };
  Machine MakeMachine(const std::string& name, glm::vec3 at,
                      InteractiveObjectEnum kind = InteractiveObjectEnum::WeightBar_Bench,
                      EnvironmentType type = EnvironmentType::Trainers) {
    Machine m;
    SceneObject& o = Point(name, at);
    m.root = &o;
    auto& e = o.AddComponent<InteractiveEnvironment>();
    e.m_StartInteractivePosition = &Point("Use", {0, 0, 1.5f}, &o);
    e.m_WaitingPositionForUnusuableObject = &Point("Wait", {1.5f, 0, 1.5f}, &o);
    e.m_InteractiveObjectName = kind;
    e.m_EnvironmentType = type;
    m.equipment = &e;
    SceneObject& tipObject = Point("Tips", {0, 0.5f, 0}, &o);
    m.tips = &tipObject.AddComponent<CostumerTips>();
    m.tips->m_PlayerMoneySpawnPosition = &Point("PlayerTip", {0, 0, 3}, &o);
    m.tips->m_TrainerMoneySpawnPosition = &Point("TrainerTip", {-3, 0, 0}, &o);
    SceneObject& fixObject = Point("Fix", {2.5f, 0, 0}, &o);
    fixObject.SetTag("FixingArea");
    fixObject.AddComponent<Collider>();
    m.fix = &fixObject.AddComponent<FixingArea>();
    m.fix->m_InteractiveEnvironment = &e;
    m.fix->m_LabelPosition = &Point("FixLabel", {2.5f, 2, 0}, &o);
    fixObject.SetActive(false);
    if (kind == InteractiveObjectEnum::Shower) {
      m.shower = &o.AddComponent<Shower>();
      m.shower->m_InteractiveEnvironment = &e;
      m.shower->m_FixingArea = m.fix;
    } else {
      SceneObject& zone = Point("TrainingArea", {0, 0, 1.5f}, &o);
      zone.SetTag("TrainingArea");
      zone.AddComponent<Collider>().size = {2, 2};
      m.area = &zone.AddComponent<TrainingArea>();
      m.area->m_InteractiveEnvironment = &e;
      m.area->m_CostumerTip = m.tips;
      m.area->m_LabelPosition = &Point("Label", {0, 2.5f, 0}, &o);
      zone.SetActive(false);
      m.bench = &o.AddComponent<WeightBarBench>();
      m.bench->m_InteractiveEnvironment = &e;
      m.bench->m_TrainingArea = m.area;
      m.bench->m_FixingArea = m.fix;
    }
    engine.Place(o);
    return m;
  }

  // The game's customer, with short shower stays to keep the tests quick.
  static SceneObject& Customer(Scene& s, SceneObject* parent) {
    SceneObject& o = VisitPrefabs::Customer(s, parent);
    o.GetComponent<ShowerActivitie>()->m_MaxStayingInShowerTime = 2;
    return o;
  }

  AiCharacterSpawner& Spawner(glm::vec3 at) {
    SceneObject& o = Point("Spawner", at);
    auto& s = o.AddComponent<AiCharacterSpawner>();
    s.m_AiController.push_back(&VisitFixture::Customer);
    engine.Place(o);
    return s;
  }

  // A desk at the origin, its queue running towards +z, its pile to the side.
  ReceptionDesk& Desk(int places, float spawnTime = 1, int stackSpots = 2) {
    SceneObject& o = Point("Desk", {0, 0, 0});
    o.SetTag("ReceptionDesk");
    o.AddComponent<Collider>().size = {2, 2};
    SceneObject& pileObject = Point("Pile", {-3, 0, 0}, &o);
    auto& pile = pileObject.AddComponent<ClientPayMoney>();
    pile.m_MoneySpawnPosition = &Point("PayFrom", {0, 1, 0}, &o);
    for (int i = 0; i < stackSpots; ++i) pile.m_MoneyMovePositions.emplace_back(&Point("Stack" + std::to_string(i), {-3.0f - i, 0, 0}, &o));
    auto& desk = o.AddComponent<ReceptionDesk>();
    desk.m_ClientSpawnTime = spawnTime;
    desk.m_ClientPayMoney = &pile;
    desk.m_LabelPosition = &Point("Label", {0, 3, 0}, &o);
    for (int i = 0; i < places; ++i) desk.m_WaitingPositions.emplace_back(&Point("Place" + std::to_string(i), {0, 0, 2.0f + 1.5f * i}, &o));
    engine.Place(o);
    return desk;
  }

  // The player's collider; tests add the player's components before placing it.
  SceneObject& PlayerObject(glm::vec3 at) {
    SceneObject& o = Point("Player", at);
    o.SetTag("Player");
    auto& c = o.AddComponent<Collider>();
    c.motion = Collider::Motion::Moving;
    c.shape = Collider::Shape::Circle;
    c.radius = 0.4f;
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
