// worker_look: the three workers at each of their levels in the tiny gym, and the upgrade panel
// opened over it; --screenshot FILE writes the picture, --closed leaves the panel shut.
#include <cstdio>
#include <string>

#include "app/window/WindowPlay.h"
#include "content/prefabs/StaffPrefabs.h"
#include "customers/TinyGym.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "staff/IWorkerStats.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

namespace {
// Finds the worker's stats through the interface, so one loop can upgrade all three kinds of
// worker. The first match wins and null means none; the loop in main uses the result unchecked, so
// each prefab in its table must carry an IWorkerStats.
IWorkerStats* StatsOf(SceneObject& o) {
  for (auto& c : o.Components())
    if (auto* s = dynamic_cast<IWorkerStats*>(c.get())) return s;
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  WindowPlayOptions options;
  bool open = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The extra ++i consumes the file name so it is not read as an option; a trailing --screenshot
    // with no name after it is ignored.
    if (a == "--screenshot" && i + 1 < argc) options.screenshotPath = argv[++i];
    if (a == "--closed") open = false;
  }
  options.frames = options.screenshotPath.empty() ? 0 : 40;
  // A fixed seed, set before anything is built, keeps random draws the same from run to run.
  Random::Seed(5);
  // Declared ahead of the systems that take it by reference, so it is destroyed after them.
  Engine engine;
  Tweens tweens(engine);
  PhysicsWorld physics(engine);
  Navigation nav(engine);
  // The scene's builder is empty: its contents are made by hand below.
  engine.RegisterScene("WorkerLook", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("WorkerLook");

  MeshBuilder b;
  b.Plane(30, 30, glm::vec2(15));
  auto floor = std::make_shared<Material>(
      Texture::Tiles({0.84f, 0.87f, 0.93f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.66f, 0.7f, 0.8f, 1}));
  SceneObject& ground = scene.CreateObject("Floor");
  ground.GetTransform().SetPosition({0, 0, 2});
  ground.AddComponent<MeshRenderer>(b.Build(), floor).castShadow = false;
  engine.Place(ground);
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>();
  engine.Place(sun);
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 9, -12});
  cam.GetTransform().LookAt({0, 1, -4});
  engine.Place(cam);

  TinyGym gym(engine, scene, nav);
  gym.wallet->m_Money = 2000;
  // Each worker three times over, at levels 1, 2 and 3, in a row across the front of the gym.
  SceneObject& (*prefabs[])(Scene&, SceneObject*) = {&StaffPrefabs::Receptionist, &StaffPrefabs::Trainer,
                                                     &StaffPrefabs::Plumber};
  for (int w = 0; w < 3; ++w)
    for (int level = 1; level <= 3; ++level) {
      SceneObject& o = prefabs[w](scene, nullptr);
      // Kinds stand 4.2 apart and levels 1.1 apart around each kind's centre: w = 1 at level 3
      // lands at x = -5 + 4.2 + 1.1 = 0.3.
      o.GetTransform().SetPosition({-5.0f + w * 4.2f + (level - 2) * 1.1f, 0, -6});
      o.GetTransform().SetEulerAngles({0, 180, 0});
      engine.Place(o);
      engine.Step(1.0f / 60);
      // Level 1 already takes one Upgrade call and level 3 takes three, so a newly placed worker
      // counts as level 0 here.
      for (int i = 0; i < level; ++i) StatsOf(o)->Upgrade();
    }
  SceneObject& office = StaffPrefabs::GymUpgradeZone(scene, nullptr);
  office.GetTransform().SetPosition({4, 0, -1.5f});
  engine.Place(office);
  SceneObject& panelObject = StaffPrefabs::UpgradePanel(scene, nullptr);
  engine.Place(panelObject);
  auto* panel = panelObject.GetComponent<UpgradePanel>();
  // With --closed the purchases are skipped too, not just the panel.
  if (open) {
    panel->ActivatePanel();
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    panel->UpdateSortingButtonByCost();
    // One row bought up to the top, one hired, one still on sale.
    auto rows = panel->ReturnWorkerUpgrades();
    // Needs at least two rows, as rows 0 and 1 are pressed without a size check.
    for (int i = 0; i < 3; ++i) rows[0]->UpgradeButton();
    rows[1]->UpgradeButton();
    panel->UpdateSortingButtonByCost();
    panel->ActivatePanel();
  }
  // Two seconds of game time pass before the window takes over, whether or not the panel was
  // opened.
  for (int i = 0; i < 60 * 2; ++i) engine.Step(1.0f / 60);
  return PlayInWindow(engine, options);
}
