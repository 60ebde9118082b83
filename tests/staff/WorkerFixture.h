#pragma once
// A small gym for staff: save system, wallet, game manager, the tween and trigger services, and
// helpers for upgrade rows and worker data. Frames are one physics step long.
#include <memory>
#include <string>
#include <vector>

#include "content/SceneServices.h"
#include "core/GameFixture.h"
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

class WorkerFixture : public GameFixture {
 protected:
  static constexpr float kStep = Time::kPhysicsStep;

  WorkerFixture() {
    Orvale::remoteConfig.InterstitialFromLevel = 1;
    wrapper = &MakeSaveSystem();
    SceneObject& w = Entity("wallet");
    wallet = &Wallet(w, wrapper);
    engine.Place(w);
  }

  void Steps(int n) { Frames(n, kStep); }
  // Hands the scene's shared objects (this fixture's save system and wallet first) to every object
  // of the scene that uses one and has none, as the game's scene builder does once the level is built.
  void WireServices() {
    std::vector<SceneObject*> roots;
    for (auto& root : scene->Roots()) roots.push_back(root.get());
    SceneServices services = SceneServices::From(roots);
    services.savingWrapper = wrapper;
    services.wallet = wallet;
    for (SceneObject* root : roots) services.Wire(*root);
  }
  void StepSeconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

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

  // A row of the panel for a worker, with every widget the row drives. Dormant until placed.
  Row MakeRow(const std::string& id, SceneObject& worker, std::vector<int> costs, SceneObject* parent = nullptr) {
    SceneObject& o = scene->CreateObject(id, parent);
    o.AddComponent<RectTransform>();
    o.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
    auto& up = o.AddComponent<WorkerUpgrade>();
    up.m_ButtonCosts = std::move(costs);
    up.m_IWorker = &worker;
    up.m_SavingWrapper = wrapper;
    up.m_SaveProgression = wallet;
    Row row{};
    row.upgrade = &up;
    auto child = [&](const char* name, bool active) -> SceneObject& {
      SceneObject& c = scene->CreateObject(name, &o);
      c.SetActive(active);
      return c;
    };
    row.button = &child("Button", true).AddComponent<Button>();
    up.m_Button = row.button;
    row.price = &child("Price", true).AddComponent<Text>();
    up.m_ButtonCostText = row.price;
    for (int i = 0; i < 3; ++i) {
      Image& pip = child(("Pip" + std::to_string(i)).c_str(), false).AddComponent<Image>();
      row.pips.push_back(&pip);
      up.m_levelBarUpgrade[static_cast<size_t>(i)] = &pip;
    }
    row.icon = &child("Icon", true).AddComponent<Image>();
    up.m_WorkerIcon = row.icon;
    up.m_WorkerSprites = {{"circle", {1, 0, 0, 1}}, {"circle", {0, 1, 0, 1}}, {"circle", {0, 0, 1, 1}}};
    row.frame = &child("Frame", true).AddComponent<Image>();
    up.m_WorkerBorderImage = {row.frame};
    up.m_WorkerBorderSprites = {{"pill", {1, 0.8f, 0.2f, 1}}};
    row.maxBadge = &child("Max", false);
    row.notHired = &child("NotHired", true);
    row.notEnough = &child("NotEnough", false);
    up.m_MaxImage = row.maxBadge;
    up.m_NotPurcharedWorkerBackground = row.notHired;
    up.m_NotEnoughtMoneyBackground = row.notEnough;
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

  void SetMoney(int coins) { wallet->m_Money = coins; }
  int Money() const { return wallet->m_Money; }
  std::string Record(const std::string& id) { return store->GetString(id, ""); }

  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  SavingWrapper* wrapper = nullptr;
  SaveProgression* wallet = nullptr;
};
