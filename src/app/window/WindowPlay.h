#pragma once
// PlayInWindow: the game in its window. It opens the window, runs engine frames until the window
// closes (or the frame count is reached) and draws the loaded scenes and their interface each frame.
#include <functional>
#include <string>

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
};

// The exit code when no display can be opened; the caller falls back to a headless run.
inline constexpr int kNoDisplay = 3;

int PlayInWindow(Engine& engine, const WindowPlayOptions& options);
