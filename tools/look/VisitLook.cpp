// visit_look: the tiny gym of the visit's prefabs in a window, played for a while headless first
// so that customers queue, train and shower; --screenshot FILE writes the picture; --broken breaks the
// shower, so that its repair spot and label show.
#include <cstdio>
#include <string>

#include "app/window/WindowPlay.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "content/prefabs/VisitKit.h"
#include "customers/TinyGym.h"
#include "platform/anim/Tweens.h"
#include "support/LookStage.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "staff/FixingArea.h"

int main(int argc, char** argv) {
  WindowPlayOptions options;
  // The game's texts in the device's language (LANG), from the built-in configuration copy: the
  // bubbles and labels say their words rather than their keys.
  OrvaleRemoteConfig::LoadLocalGameConfig(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  options.chooseTextLanguage = [](const auto&) { return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage); };
  bool broken = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--screenshot" && i + 1 < argc) options.screenshotPath = argv[++i];
    else if (std::string(argv[i]) == "--broken") broken = true;
  }
  options.frames = options.screenshotPath.empty() ? 0 : 30;
  Random::Seed(5);
  Engine engine;
  Tweens tweens(engine);
  PhysicsWorld physics(engine);
  Navigation nav(engine);
  engine.RegisterScene("VisitLook", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("VisitLook");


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
