// worker_look: the three workers at each of their levels in the tiny gym, and the upgrade panel
// opened over it; --screenshot FILE writes the picture, --closed leaves the panel shut.
#include <cstdio>
#include <string>

#include "app/window/WindowPlay.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "content/prefabs/StaffPrefabs.h"
#include "customers/TinyGym.h"
#include "platform/anim/Tweens.h"
#include "support/LookStage.h"
#include "support/SceneWiring.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "economy/IWorkerStats.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

namespace {
IWorkerStats* StatsOf(SceneObject& o) {
  for (auto& c : o.Components())
    if (auto* s = dynamic_cast<IWorkerStats*>(c.get())) return s;
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  WindowPlayOptions options;
  // The game's texts in the device's language (LANG), from the built-in configuration copy.
  OrvaleRemoteConfig::LoadLocalGameConfig(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  options.chooseTextLanguage = [](const auto&) { return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage); };
  bool open = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) options.screenshotPath = argv[++i];
    if (a == "--closed") open = false;
  }
  options.frames = options.screenshotPath.empty() ? 0 : 40;
  Random::Seed(5);
  Engine engine;
  Tweens tweens(engine);
  PhysicsWorld physics(engine);
  Navigation nav(engine);
  engine.RegisterScene("WorkerLook", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("WorkerLook");


  TinyGym gym(engine, scene);
  LookStage(engine, scene, {0, 9, -12}, {0, 1, -4});
  gym.wallet->m_Money = 2000;
  // Each worker three times over, at levels 1, 2 and 3, in a row across the front of the gym.
  SceneObject& (*prefabs[])(Scene&, SceneObject*, WorkerStatsPtr) = {&StaffPrefabs::Receptionist, &StaffPrefabs::Trainer,
                                                                     &StaffPrefabs::Plumber};
  for (int w = 0; w < 3; ++w)
    for (int level = 1; level <= 3; ++level) {
      SceneObject& o = prefabs[w](scene, nullptr, nullptr);
      o.GetTransform().SetPosition({-5.0f + w * 4.2f + (level - 2) * 1.1f, 0, -6});
      o.GetTransform().SetEulerAngles({0, 180, 0});
      engine.Place(o);
      engine.Step(1.0f / 60);
      for (int i = 0; i < level; ++i) StatsOf(o)->Upgrade();
    }
  SceneObject& office = StaffPrefabs::GymUpgradeZone(scene, nullptr);
  office.GetTransform().SetPosition({4, 0, -1.5f});
  engine.Place(office);
  SceneObject& panelObject = StaffPrefabs::UpgradePanel(scene, nullptr);
  WireObject(scene, panelObject);  // the wallet and the save system, as the game's scene builder hands them
  engine.Place(panelObject);
  auto* panel = panelObject.GetComponent<UpgradePanel>();
  if (open) {
    panel->ActivatePanel();
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    panel->UpdateSortingButtonByCost();
    // One row bought up to the top, one hired, one still on sale.
    auto rows = panel->ReturnWorkerUpgrades();
    for (int i = 0; i < 3; ++i) rows[0]->UpgradeButton();
    rows[1]->UpgradeButton();
    panel->UpdateSortingButtonByCost();
    panel->ActivatePanel();
  }
  for (int i = 0; i < 60 * 2; ++i) engine.Step(1.0f / 60);
  return PlayInWindow(engine, options);
}
