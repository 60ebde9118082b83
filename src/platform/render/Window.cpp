#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/render/GlApi.h"
#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace {
// Writes `key` only when it returns true; for other codes the caller's variable stays as it was
// and must not be read.
bool KeyOf(SDL_Keycode code, ::Key& key) {
  switch (code) {
    case SDLK_w: key = ::Key::W; return true;
    case SDLK_a: key = ::Key::A; return true;
    case SDLK_s: key = ::Key::S; return true;
    case SDLK_d: key = ::Key::D; return true;
    case SDLK_UP: key = ::Key::Up; return true;
    case SDLK_DOWN: key = ::Key::Down; return true;
    case SDLK_LEFT: key = ::Key::Left; return true;
    case SDLK_RIGHT: key = ::Key::Right; return true;
    case SDLK_SPACE: key = ::Key::Space; return true;
    case SDLK_RETURN: key = ::Key::Enter; return true;
    case SDLK_ESCAPE: key = ::Key::Escape; return true;
    case SDLK_F11: key = ::Key::F11; return true;
    case SDLK_F12: key = ::Key::F12; return true;
    case SDLK_p: key = ::Key::P; return true;
    default: return false;
  }
}

SDL_Window* Create(const WindowOptions& o, int samples, SDL_GLContext& context) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GlApi::kEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, GlApi::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // marks where the player's character is seen
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
  if (!w) return nullptr;
  context = SDL_GL_CreateContext(w);
  if (!context) {
    SDL_DestroyWindow(w);
    return nullptr;
  }
  return w;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Without a display SDL would fall back to an invisible off-screen driver (after the display
  // libraries have complained on the console); a game nobody can see is no window at all. Asking for
  // a driver by name (SDL_VIDEODRIVER) still gets it.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr || GlApi::IsWebGl();  // a page has its canvas
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    error = "only the " + driver + " video driver is available";
    return nullptr;
  }
  SDL_GLContext context = nullptr;
  // The renderer is known only once a context is made: Auto opens without multisampling and opens
  // again with it once the renderer turns out to be a hardware GPU (a software one, where the start
  // is slow already, opens once).
  const int first = options.antiAliasing == AntiAliasing::On ? options.samples : 0;
  auto open = [&](int wanted) {
    // Multisampled first; some displays (virtual ones among them) offer no such format.
    for (int samples : {wanted, 0}) {
      w->m_Window = Create(options, samples, context);
      if (w->m_Window) {
        w->m_Samples = samples;
        break;
      }
      if (samples == 0) break;
    }
    if (w->m_Window) SDL_GL_MakeCurrent(w->m_Window, context);
  };
  open(first);
  if (!w->m_Window) {
    error = SDL_GetError();
    return nullptr;  // the destructor hands the video subsystem back
  }
  const GLubyte* name = glGetString(GL_RENDERER);
  const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
  const AntiAliasingChoice choice = ChooseAntiAliasing(options.antiAliasing, renderer, options.samples);
  if (choice.samples != first) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(w->m_Window);
    w->m_Window = nullptr;
    open(choice.samples);
    if (!w->m_Window) {
      error = SDL_GetError();
      return nullptr;
    }
  }
  w->m_AntiAliasingText = choice.samples > 0 && w->m_Samples == 0 ? "off (the display offers no multisampling)"
                                                                   : choice.reason;
  w->m_Context = context;
  if (!GlApi::VersionAvailable()) {
    error = GlApi::kEs ? "OpenGL ES 3.0 is not available" : "OpenGL 3.3 is not available";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(0);  // the frame loop paces itself to the target rate
  w->m_Fullscreen = options.fullscreen;
  w->UpdateScreen();
  return w;
}

// Taken down in the reverse order of creation: the context belongs to the window, and both need
// the video subsystem. The null checks serve an Open() that stopped halfway.
Window::~Window() {
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) SDL_DestroyWindow(m_Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(m_Window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_Window, &w, &h);
  return {w, h};
}

void Window::UpdateScreen() const {
  const glm::ivec2 size = Size(), pixels = DrawableSize();
  float ratio = size.x > 0 ? float(pixels.x) / float(size.x) : 1.0f;
  // Desktops that report a high density without a larger drawable still want bigger controls.
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_Window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
    ratio = std::max(ratio, std::min(3.0f, dpi / 96.0f));
  Screen::SetSize(size, std::max(1.0f, ratio));
  m_ScreenPoints = size;
  m_ScreenPixels = pixels;
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& filter) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (filter) filter(e);
    HandleEvent(e);
  }
  // A change of mode (full screen and back, a move to another display) does not always come with
  // a size event, or comes before the window has its new size: whatever the window measures now is
  // what the interface lays out for.
  if (Size() != m_ScreenPoints || DrawableSize() != m_ScreenPixels) UpdateScreen();
  return !m_Quit;
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      m_Quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) Input::PointerPressed({float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) Input::PointerReleased({float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      Input::PointerMoved({float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      ::Key key;
      // Auto-repeat is left out, so a held key is reported once. `key` has no starting value; the
      // && makes sure it is read only after KeyOf() has set it.
      if (e.key.repeat == 0 && KeyOf(e.key.keysym.sym, key)) Input::SetKey(key, e.type == SDL_KEYDOWN);
      // Alt+Enter toggles fullscreen in addition to reaching Input as Enter, just as F11 does.
      const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
      if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && (e.key.keysym.sym == SDLK_F11 || altEnter))
        ToggleFullscreen();
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateScreen();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        const bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // Only a real change passes, so a repeated focus event neither resets Input nor calls the
        // callback again. Input is reset before the callback, which therefore sees everything
        // released.
        if (focus != m_Focus) {
          m_Focus = focus;
          if (!focus) Input::Reset();  // keys released while away would otherwise stick
          if (onFocusChanged) onFocusChanged(focus);
        }
      }
      break;
    default:
      break;
  }
}

void Window::Swap() { SDL_GL_SwapWindow(m_Window); }

void Window::ToggleFullscreen() {
  // Back from full screen the window takes the size it had before, resized or not.
  if (!m_Fullscreen) m_WindowedSize = Size();
  m_Fullscreen = !m_Fullscreen;
  SDL_SetWindowFullscreen(m_Window, m_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!m_Fullscreen && m_WindowedSize.x > 0 && m_WindowedSize.y > 0)
    SDL_SetWindowSize(m_Window, m_WindowedSize.x, m_WindowedSize.y);
  UpdateScreen();
}

// Reads the back buffer of the current context, so call it after drawing and before Swap(), which
// leaves that buffer's contents undefined. An empty drawable gives an empty vector, with `size`
// still set.
std::vector<uint8_t> Window::ReadPixels(glm::ivec2& size) const {
  size = DrawableSize();
  std::vector<uint8_t> pixels(size_t(size.x) * size_t(size.y) * 4);
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top; files run top to bottom. The picture is opaque.
  const size_t stride = size_t(size.x) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  // Output row y comes from row size.y - 1 - y: in a picture 720 high, row 0 is GL's row 719.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(pixels.begin() + ptrdiff_t(stride * size_t(size.y - 1 - y)), stride,
                flipped.begin() + ptrdiff_t(stride * size_t(y)));
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}
