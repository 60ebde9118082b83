// visit_look: the tiny gym of the visit's prefabs in a window, played for a while headless first
// so that customers queue, train and shower; --screenshot FILE writes the picture; --broken breaks the
// shower, so that its repair spot and label show.
//
// --poses shows every kind of equipment in use instead: a row of the seven machines, a customer
// on each in the middle of a repetition, the machine moving with it. --view front|side|back|top
// chooses where the camera looks from (front: where the customer comes from); --at T holds the
// repetition at T (0 to 1) rather than playing it. --player-behind puts the player's character
// behind the shower cabin, to see it show through. --focus N (0 to 6, in the row's order: bench,
// treadmill, dumbbell bench, pull-up bar, bike, back machine, shower) looks at one machine close up.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/window/WindowPlay.h"
#include "content/prefabs/GymPrefabs.h"
#include "content/prefabs/VisitClips.h"
#include "content/prefabs/VisitKit.h"
#include "content/prefabs/VisitPrefabs.h"
#include "content/prefabs/WalkableFloor.h"
#include "customers/TinyGym.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "staff/FixingArea.h"
#include "support/LookStage.h"
#include "support/SceneWiring.h"

namespace {
constexpr InteractiveObjectEnum kKinds[] = {
    InteractiveObjectEnum::WeightBar_Bench, InteractiveObjectEnum::Tredmil, InteractiveObjectEnum::DumbelBench,
    InteractiveObjectEnum::PullUp,          InteractiveObjectEnum::Bicycle, InteractiveObjectEnum::BackMachine,
    InteractiveObjectEnum::Shower};
constexpr float kSpacing = 3.6f;

// The seven machines in a row along x, each with a customer on it in its activity's loop.
void StagePoses(Engine& engine, Scene& scene, float at, bool playerBehind, int focus) {
  SceneObject& root = scene.CreateObject("Poses");
  SceneObject& hall = GymPrefabs::Hall(scene, &root);
  auto& floor = *hall.GetComponent<WalkableFloor>();
  floor.m_Size = {30, 16};
  floor.m_BackWall = floor.m_SideWalls = false;
  VisitPrefabs::VisitSystems(scene, &root);
  VisitPrefabs::LabelManager(scene, &root);
  VisitPrefabs::MoneyPool(scene, &root);
  const auto sets = VisitClips::CustomerActivitySets();
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    if (focus >= 0 && size_t(focus) != i) continue;  // a close look at one machine sees it alone
    const InteractiveObjectEnum kind = kKinds[i];
    const float x = (float(i) - 3) * kSpacing;
    SceneObject& machine = VisitPrefabs::Equipment(scene, &root, kind);
    machine.GetTransform().SetLocalPosition({x, 0, 0});
    SceneObject& customer = scene.CreateObject("Customer", &root);
    // Where the customer stands to use the machine, turned to it.
    customer.GetTransform().SetLocalPosition({x, 0, 1.6f});
    customer.GetTransform().SetLocalEulerAngles({0, 180, 0});
    VisitPrefabs::CustomerBody(scene, customer);
    auto& animator = customer.AddComponent<Animator>();
    animator.SetController(VisitClips::CustomerController());
    animator.SetOverrideSet(sets->Find(kind));
    animator.Play("Loop", at);
    machine.GetComponent<Animator>()->Play("Loop", at);
    if (at >= 0) animator.speed = machine.GetComponent<Animator>()->speed = 0;
  }
  if (playerBehind) {
    SceneObject& player = VisitPrefabs::Player(scene, &root);
    // Behind the shower cabin's back wall, seen from the front.
    player.GetTransform().SetLocalPosition({3 * kSpacing - 0.2f, 0, -1.6f});
  }
  WireObject(scene, root);
  engine.Place(root);
}
}  // namespace

int main(int argc, char** argv) {
  WindowPlayOptions options;
  // The game's texts in the device's language (LANG), from the built-in configuration copy: the
  // bubbles and labels say their words rather than their keys.
  OrvaleRemoteConfig::LoadLocalGameConfig(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  options.chooseTextLanguage = [](const auto&) { return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage); };
  bool poses = false, playerBehind = false, broken = false;
  std::string view = "front";
  float at = -1;
  int focus = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) options.screenshotPath = argv[++i];
    else if (a == "--poses") poses = true;
    else if (a == "--broken") broken = true;
    else if (a == "--view" && i + 1 < argc) view = argv[++i];
    else if (a == "--at" && i + 1 < argc) at = std::strtof(argv[++i], nullptr);
    else if (a == "--player-behind") playerBehind = true;
    else if (a == "--focus" && i + 1 < argc) focus = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "visit_look: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  options.frames = options.screenshotPath.empty() ? 0 : 30;
  Random::Seed(5);
  Engine engine;
  Tweens tweens(engine);
  PhysicsWorld physics(engine);
  Navigation nav(engine);
  engine.RegisterScene("VisitLook", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("VisitLook");

  if (poses) {
    StagePoses(engine, scene, at, playerBehind, focus);
    // The machines face +z, where their customers come from.
    const bool close = focus >= 0 && focus < int(std::size(kKinds));
    const glm::vec3 centre = close ? glm::vec3((float(focus) - 3) * kSpacing, 0.9f, 0.6f) : glm::vec3(0, 0.9f, 0.4f);
    const float far = close ? 0.22f : 1.0f;
    if (view == "side")
      LookStage(engine, scene, centre + glm::vec3(-19, 3, -2) * far, centre);
    else if (view == "back")
      LookStage(engine, scene, centre + glm::vec3(0, 8, -19) * far, centre);
    else if (view == "top")
      LookStage(engine, scene, centre + glm::vec3(0, 24, 12) * far, centre);
    else
      LookStage(engine, scene, centre + glm::vec3(0, 7, 19) * far, centre);
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    return PlayInWindow(engine, options);
  }

  TinyGym gym(engine, scene);
  LookStage(engine, scene, {0, 17, -11}, {0, 0, 3});
  gym.desk->m_ClientSpawnTime = 1.5f;
  gym.PlayerTo(gym.DeskZone());
  for (int i = 0; i < 60 * 28; ++i) engine.Step(1.0f / 60);
  gym.PlayerTo(gym.TrainingZone(*gym.machines[0]));
  for (int i = 0; i < 60 * 4; ++i) engine.Step(1.0f / 60);
  if (broken) {
    gym.shower->ItemUsuable(true);
    gym.shower->Object().GetComponentInChildren<FixingArea>(true)->ActivateFixingArea();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  }
  const int code = PlayInWindow(engine, options);
  std::printf("wallet %d, queue %zu\n", gym.wallet->ReturnMoney(), gym.desk->ReturnQueue().size());
  return code;
}
