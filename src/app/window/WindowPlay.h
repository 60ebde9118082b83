#pragma once
// PlayInWindow: the game in its window. It opens the window, runs engine frames until the window
// closes (or the frame count is reached) and draws the loaded scenes and their interface each frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/AntiAliasing.h"

class Engine;

struct WindowPlayOptions {
  std::string screenshotPath;  // after `frames` frames, the picture is written here and play ends
  int frames = 0;              // frames to run; 0 runs until the window closes
  int benchFrames = 0;         // frames to time; prints CPU frame-time figures and ends
  bool fullscreen = false;
  int width = 1280, height = 720;
  // Called once the interface fonts are open, with a test of whether they can draw a text; returns
  // the language code the texts are shaped for ("de", "ja", "ar" ...).
  std::function<std::string(const std::function<bool(const std::string&)>& canDraw)> chooseTextLanguage;
  // Whether a banner is on its way: the interface keeps its strip free from the first frame, so
  // that nothing jumps when the banner comes in.
  std::function<bool()> bannerExpected;
  // The player's anti-aliasing setting (the options window's, as saved); $PUMPED_ANTIALIASING
  // overrides it. The window says which setting it took.
  AntiAliasing antiAliasing = AntiAliasing::Auto;
  std::function<void(AntiAliasing taken)> antiAliasingTaken;
  // Whether the game is still starting (its scene not yet in play): those frames are not paced.
  std::function<bool()> startingUp;
};

// The exit code when no display can be opened; the caller falls back to a headless run.
inline constexpr int kNoDisplay = 3;

// The game in its window, one frame per Step: a browser calls Step once per animation frame, the
// desktop loop (PlayInWindow) calls it and sleeps to the frame rate in between.
class WindowRun {
 public:
  // Opens the window and what draws into it; null (said in the log) where no display can be opened.
  static std::unique_ptr<WindowRun> Open(Engine& engine, const WindowPlayOptions& options);
  ~WindowRun();

  // One frame: input, the engine's step, the picture. False once the run is over (the window was
  // closed or the frame count reached); then ExitCode tells how it ended.
  bool Step();
  double SecondsUntilNextFrame() const;
  int ExitCode() const;

 private:
  WindowRun() = default;
  bool Finish();
  class State;
  std::unique_ptr<State> m_State;
};

// Runs the game in its window until it closes; kNoDisplay where no display can be opened.
int PlayInWindow(Engine& engine, const WindowPlayOptions& options);
