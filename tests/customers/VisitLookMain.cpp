// visit_look: the tiny gym of the visit's prefabs in a window, played for a while headless first
// so that customers queue, train and shower; --screenshot FILE writes the picture.
#include <cstdio>
#include <string>

#include "app/window/WindowPlay.h"
#include "content/prefabs/VisitKit.h"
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

// Builds the scene by hand, steps the gym for a while and then hands the engine to the window,
// whose result becomes the exit code.
int main(int argc, char** argv) {
  WindowPlayOptions options;
  // Stops one short of the last argument so that argv[++i] exists; a trailing --screenshot without
  // a file name is therefore ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") options.screenshotPath = argv[++i];
  options.frames = options.screenshotPath.empty() ? 0 : 30;
  Random::Seed(5);
  Engine engine;
  Tweens tweens(engine);
  PhysicsWorld physics(engine);
  Navigation nav(engine);
  // The name is registered before it is loaded; the builder is empty because the objects are added
  // below.
  engine.RegisterScene("VisitLook", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("VisitLook");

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
  cam.GetTransform().SetPosition({0, 17, -11});
  cam.GetTransform().LookAt({0, 0, 3});
  engine.Place(cam);

  TinyGym gym(engine, scene, nav);
  gym.desk->m_ClientSpawnTime = 1.5f;
  gym.PlayerTo(gym.DeskZone());
  // 1680 steps of 1/60 s make 28 s with the player at the desk, time for customers to arrive and
  // be served; 4 s in the bench's training zone follow, so the window opens on a gym in use.
  for (int i = 0; i < 60 * 28; ++i) engine.Step(1.0f / 60);
  gym.PlayerTo(gym.TrainingZone(*gym.machines[0]));
  for (int i = 0; i < 60 * 4; ++i) engine.Step(1.0f / 60);
  const int code = PlayInWindow(engine, options);
  std::printf("wallet %d, queue %zu\n", gym.wallet->ReturnMoney(), gym.desk->ReturnQueue().size());
  return code;
}
