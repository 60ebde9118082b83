#pragma once
// A small gym for staff: save system, wallet, game manager, the tween and trigger services, and
// helpers for upgrade rows and worker data. Frames are one physics step long.
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "support/GymFixture.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widgets.h"
#include "economy/IWorkerStats.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerStats.h"
#include "staff/WorkerUpgrade.h"

// A worker that only counts how often it was raised.
class CountingWorker : public Component, public IWorkerStats {
 public:
  void Upgrade() override { ++upgrades; }
  int upgrades = 0;
};

// Data for three levels, each with its own body and colours.
inline std::shared_ptr<WorkerStats> ThreeLevels(float l1, float l2, float l3) {
  auto stats = std::make_shared<WorkerStats>();
  for (float work : {l1, l2, l3})
    stats->m_WorkerStats.push_back({work, std::make_shared<Mesh>(), Texture::Palette({glm::vec4(work)})});
  return stats;
}

class WorkerFixture : public GymFixture {
 protected:

  struct Row {
    WorkerUpgrade* upgrade;
    Button* button;
    Text* price;
    std::vector<Image*> pips;
    Image* icon;
    Image* frame;
    SceneObject* maxBadge;
    SceneObject* notHired;
    SceneObject* notEnough;
  };

  // The game's upgrade panel, open, with a row for each worker kind given; dormant until placed.
  UpgradePanel& MakeUpgradePanel(const std::vector<StaffKit::Worker>& kinds) {
    SceneObject& o = StaffPrefabs::UpgradePanel(*scene, nullptr, kinds);
    o.SetActive(true);
    Wire(o);
    return *o.GetComponent<UpgradePanel>();
  }
  // A row of the game's panel with every widget it drives, raising `worker` at the given prices.
  static Row RowOf(WorkerUpgrade& up, SceneObject& worker, std::vector<int> costs) {
    up.m_IWorker = &worker;
    up.m_ButtonCosts = std::move(costs);
    Row row{};
    row.upgrade = &up;
    row.button = up.m_Button.Get();
    row.price = up.m_ButtonCostText.Get();
    for (auto& pip : up.m_levelBarUpgrade) row.pips.push_back(pip.Get());
    row.icon = up.m_WorkerIcon.Get();
    row.frame = up.m_WorkerBorderImage.front().Get();
    row.maxBadge = up.m_MaxImage.Get();
    row.notHired = up.m_NotPurcharedWorkerBackground.Get();
    row.notEnough = up.m_NotEnoughtMoneyBackground.Get();
    return row;
  }

  SceneObject& MakeCountingWorker(const std::string& name, CountingWorker*& out) {
    SceneObject& o = scene->CreateObject(name);
    out = &o.AddComponent<CountingWorker>();
    engine.Place(o);
    return o;
  }

  // Writes a saved record for an entity and loads it, as the load at scene start would have.
  void Restore(SceneObject& entity, const std::string& record) {
    SaveableEntity* e = entity.GetComponent<SaveableEntity>();
    Seed(e->GetUniqueIdentifier(), record);
    wrapper->loadOneState(*e);
  }
  static std::string WorkerRecord(const std::string& type, int level, bool hired) {
    return "{\"" + type + "\":{\"WorkerLevel\":\"" + std::to_string(level) + "\",\"IsPurchared\":\"" +
           (hired ? "True" : "False") + "\"}}";
  }

  // The game's player with the upgrade zone's side the game gives it, at a place, in play.
  SceneObject& MakePlayer(glm::vec3 at) {
    SceneObject& p = VisitPrefabs::Player(*scene, nullptr);
    StaffPrefabs::AddPlayerParts(p);
    p.GetTransform().SetPosition(at);
    Wire(p);
    engine.Place(p);
    return p;
  }

  void SetMoney(int coins) { wallet->m_Money = coins; }
};
