// panels_showcase: the demo gym with the game's panels over it, in a window, for looking at them.
//   --open options|developer|none   which window to show (default options); options is opened by a
//                                   click on the HUD's settings button, as a player would
//   --sound-off                     the sound switch shown off
//   --palette N                     the developer panel's palette button pressed N times
//   --screenshot FILE, --frames N   as the game's window
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/window/WindowPlay.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "content/demo/DemoScene.h"
#include "content/prefabs/PanelPrefabs.h"
#include "core/GameManager.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"
#include "player/DebugPanel.h"
#include "player/OptionPanel.h"

namespace {
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x, e.button.y = y;
    e.button.clicks = 1;
  }
  SDL_PushEvent(&e);
}

std::shared_ptr<Material> MaterialOf(Engine& engine, const char* path) {
  SceneObject* o = engine.Find(path);
  auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
  return r ? r->material : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  WindowPlayOptions options;
  // The game's texts in the device's language (LANG), from the built-in configuration copy.
  OrvaleRemoteConfig::LoadLocalGameConfig(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  options.chooseTextLanguage = [](const auto&) { return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage); };
  options.frames = 90;
  std::string open = "options";
  int palettes = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--open" && more) open = argv[++i];
    else if (a == "--screenshot" && more) options.screenshotPath = argv[++i];
    else if (a == "--frames" && more) options.frames = std::atoi(argv[++i]);
    else if (a == "--palette" && more) palettes = std::atoi(argv[++i]);
    else if (a == "--sound-off") GameManager::m_IsSoundOn = false;
    else {
      std::fprintf(stderr, "usage: panels_showcase [--open options|developer|none] [--sound-off] [--palette N] "
                           "[--screenshot FILE] [--frames N]\n");
      return 2;
    }
  }
  Engine engine;
  Tweens tweens(engine);
  RegisterDemoScene(engine);
  Scene& scene = engine.LoadSceneNow(kDemoScene);
  if (SceneObject* demoButton = engine.Find("Canvas/OptionsButton")) demoButton->SetActive(false);
  SceneObject& panels = PanelPrefabs::Panels(scene);
  PanelPrefabs::UsePalettes(panels, MaterialOf(engine, "BackWall"), MaterialOf(engine, "Floor"));
  engine.Place(panels);
  auto* developer = panels.GetComponent<DebugPanel>();
  for (int i = 0; i < palettes; ++i) developer->ButtonChangePalleteGame();

  int frame = 0;
  Subscription script = engine.AddPhaseHook(FramePhase::Input, [&] {
    ++frame;
    // The settings button sits at the top right; the press lands a few frames after start-up.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &w, &h);
    const float scale = std::sqrt((w / 1080.0f) * (h / 1920.0f));
    // A right-to-left interface is mirrored: the button is at the top left.
    const bool mirrored = OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage) == "ar";
    const int x = mirrored ? int(96 * scale) : int(w - 96 * scale), y = int(96 * scale);
    if (open == "options" && frame == 10) PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (open == "options" && frame == 13) PushMouse(SDL_MOUSEBUTTONUP, x, y);
    if (open == "developer" && frame == 10) developer->TogglePanel();
  });
  const int code = PlayInWindow(engine, options);
  if (open == "options" && !panels.GetComponent<OptionPanel>()->IsPanelOpen()) {
    std::fprintf(stderr, "panels_showcase: the settings button did not open the options window\n");
    return 1;
  }
  return code;
}
