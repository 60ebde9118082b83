// pumped_window_demo: the presentation demo scene in a window.
//   --screenshot FILE  write the picture after the last frame
//   --frames N         frames to run (default: until the window closes)
//   --bench-frames N   time N frames of the crowded gym and print the figures
//   --drive            hold the pointer down and drag it, as a player would, to walk the capsule
//   --scene NAME       Demo (default) or DemoCrowd
//   --size WxH         window size in points (default 1280x720)
//   --resize-at N WxH  resize the window at frame N, as a player dragging its border would
//   --blur-at N        take the focus away from the window at frame N
//   --fullscreen-at N  press F11 at frame N (full screen, or back to the window); may be repeated
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/window/WindowPlay.h"
#include "content/demo/DemoScene.h"
#include "content/demo/DemoWalker.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"

namespace {
bool ParseCount(const char* text, int& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

int Usage(const char* why) {
  std::fprintf(stderr, "pumped_window_demo: %s\n", why);
  std::fprintf(stderr, "usage: pumped_window_demo [--screenshot FILE] [--frames N] [--bench-frames N] "
                       "[--drive] [--scene Demo|DemoCrowd] [--size WxH] [--resize-at N WxH] [--blur-at N] [--fullscreen-at N]\n");
  return 2;
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x, e.button.y = y;
    e.button.clicks = 1;
  }
  SDL_PushEvent(&e);
}
}  // namespace

int main(int argc, char** argv) {
  WindowPlayOptions options;
  std::string scene;
  bool drive = false;
  int resizeAt = 0, blurAt = 0;
  std::vector<int> fullscreenAt;
  glm::ivec2 resizeTo(0);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--screenshot" && hasValue) {
      options.screenshotPath = argv[++i];
    } else if (a == "--frames" && hasValue) {
      if (!ParseCount(argv[++i], options.frames)) return Usage("--frames needs a whole number");
    } else if (a == "--bench-frames" && hasValue) {
      if (!ParseCount(argv[++i], options.benchFrames)) return Usage("--bench-frames needs a whole number");
    } else if (a == "--scene" && hasValue) {
      scene = argv[++i];
    } else if (a == "--size" && hasValue) {
      const std::string v = argv[++i];
      const size_t x = v.find('x');
      if (x == std::string::npos || !ParseCount(v.substr(0, x).c_str(), options.width) ||
          !ParseCount(v.substr(x + 1).c_str(), options.height) || options.width < 64 || options.height < 64)
        return Usage("--size needs WIDTHxHEIGHT, each at least 64");
    } else if (a == "--resize-at" && i + 2 < argc) {
      const std::string v = argv[i + 2];
      const size_t x = v.find('x');
      if (!ParseCount(argv[i + 1], resizeAt) || x == std::string::npos ||
          !ParseCount(v.substr(0, x).c_str(), resizeTo.x) || !ParseCount(v.substr(x + 1).c_str(), resizeTo.y))
        return Usage("--resize-at needs a frame and WIDTHxHEIGHT");
      i += 2;
    } else if (a == "--blur-at" && hasValue) {
      if (!ParseCount(argv[++i], blurAt)) return Usage("--blur-at needs a whole number");
    } else if (a == "--drive") {
      drive = true;
    } else if (a == "--fullscreen-at" && i + 1 < argc) {
      if (!ParseCount(argv[++i], fullscreenAt.emplace_back())) return Usage("--fullscreen-at needs a frame");
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  if (!options.screenshotPath.empty() && options.frames == 0) options.frames = 60;  // particles in the air
  if (scene.empty()) scene = options.benchFrames > 0 ? kDemoCrowdScene : kDemoScene;

  Engine engine;
  RegisterDemoScene(engine);
  if (engine.SceneIndex(scene) < 0) return Usage(("no scene named " + scene).c_str());
  engine.LoadSceneNow(scene);

  // A scripted drag: press on the right of the window, then pull up and to the left. The events
  // go through the window's own event queue, like a player's.
  int frame = 0;
  Subscription driver = engine.AddPhaseHook(FramePhase::Input, [&] {
    ++frame;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (frame == resizeAt && window) SDL_SetWindowSize(window, resizeTo.x, resizeTo.y);
    if (std::find(fullscreenAt.begin(), fullscreenAt.end(), frame) != fullscreenAt.end() && window) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_F11;
      e.key.windowID = SDL_GetWindowID(window);
      SDL_PushEvent(&e);
    }
    if (frame == blurAt && window) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      e.window.windowID = SDL_GetWindowID(window);
      SDL_PushEvent(&e);
    }
    if (drive) {
      const int x = 1000, y = 520;
      if (frame == 3) PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
      if (frame > 3) PushMouse(SDL_MOUSEMOTION, x - std::min(45, (frame - 3) * 4), y - std::min(60, (frame - 3) * 4));
    }
  });

  const int code = PlayInWindow(engine, options);
  if (code == kNoDisplay) return code;  // the caller falls back; the one line has been said
  if (auto* walker = engine.FindObjectOfType<DemoWalker>()) {
    const auto p = walker->GetTransform().Position();
    std::printf("Player walked %.2f units, now at (%.2f, %.2f)\n", walker->Travelled(), p.x, p.z);
    std::printf("Game time %.3f s\n", Time::GameTime());
    std::printf("Screen %d x %d\n", Screen::Size().x, Screen::Size().y);
  }
  return code;
}
