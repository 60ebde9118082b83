#pragma once
// Screen: what the game knows of its display — the size in points, the pixel density and the frame
// rate the game asks for. The window keeps it current; headless runs keep the defaults.
#include <glm/glm.hpp>

class Screen {
 public:
  static int Width() { return s_Size.x; }
  static int Height() { return s_Size.y; }
  static glm::ivec2 Size() { return s_Size; }
  static float DpiScale() { return s_DpiScale; }
  // Frames per second the window loop is capped at; 0 or less leaves it uncapped.
  static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }
  static int TargetFrameRate() { return s_TargetFrameRate; }

  // Window side.
  static void SetSize(glm::ivec2 size, float dpiScale) { s_Size = size, s_DpiScale = dpiScale; }

 private:
  static inline glm::ivec2 s_Size{1280, 720};
  static inline float s_DpiScale = 1;
  static inline int s_TargetFrameRate = 60;
};
