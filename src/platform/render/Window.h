#pragma once
// Window: the game's SDL2 window with an OpenGL 3.3 context. It turns window events into Input,
// focus changes and resizes, toggles fullscreen, reads the picture back for screenshots and keeps
// Screen current.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/AntiAliasing.h"

struct SDL_Window;
union SDL_Event;

struct WindowOptions {
  std::string title = "Pumped";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;  // for off-screen runs
  int samples = 4;      // multisampling where it is taken; dropped when the display offers none
  AntiAliasing antiAliasing = AntiAliasing::Auto;
};

class Window {
 public:
  // Opens the window; nullptr with the reason when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the window has been asked to close. Each raw event is first
  // offered to `filter` (the interface layer).
  bool PollEvents(const std::function<void(const SDL_Event&)>& filter = nullptr);
  void Swap();
  void ToggleFullscreen();
  bool IsFullscreen() const { return m_Fullscreen; }
  glm::ivec2 Size() const;          // points
  glm::ivec2 DrawableSize() const;  // pixels
  bool HasFocus() const { return m_Focus; }
  int Samples() const { return m_Samples; }
  // The anti-aliasing in use and why ("4x MSAA (hardware GPU)", "off (software renderer llvmpipe)").
  const std::string& AntiAliasingText() const { return m_AntiAliasingText; }

  // The last drawn picture, top row first, RGBA.
  std::vector<uint8_t> ReadPixels(glm::ivec2& size) const;

  SDL_Window* Handle() const { return m_Window; }
  void* GlContext() const { return m_Context; }

  std::function<void(bool)> onFocusChanged;

 private:
  Window() = default;
  void HandleEvent(const SDL_Event& e);
  void UpdateScreen() const;

  SDL_Window* m_Window = nullptr;
  void* m_Context = nullptr;
  int m_Samples = 0;
  std::string m_AntiAliasingText;
  bool m_Fullscreen = false;
  bool m_Focus = true;
  bool m_Quit = false;
  glm::ivec2 m_WindowedSize{0};  // the window's size before it went full screen
  // What Screen was last told, in points and in pixels.
  mutable glm::ivec2 m_ScreenPoints{0}, m_ScreenPixels{0};
};
