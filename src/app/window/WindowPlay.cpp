#include "app/window/WindowPlay.h"

#include "platform/core/Application.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/FrameStats.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiPointer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFixedFrame = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Everything drawn in one frame: the 3D scene, then the widgets and the joystick over it.
class FrameDrawer {
 public:
  FrameDrawer(Engine& engine, Window& window, Renderer& renderer, ImGuiLayer& imgui, UiPointer& pointer)
      : m_Engine(engine), m_Window(window), m_Renderer(renderer), m_ImGui(imgui), m_Pointer(pointer) {}

  void Draw() {
    const Clock::time_point start = Clock::now();
    const glm::ivec2 pixels = m_Window.DrawableSize();
    const glm::vec2 points = glm::vec2(m_Window.Size());
    m_Queue.Gather(m_Engine, glm::vec2(pixels));
    m_Renderer.Render(m_Queue, pixels);

    m_ImGui.BeginFrame();
    Camera* camera = Camera::Main(m_Engine);
    UiView view;
    view.screenSize = points;
    if (camera) {
      view.worldToScreen = [camera, points](glm::vec3 w) { return camera->WorldToScreen(w, points); };
      view.pointsPerUnit = [camera, points](float depth) { return camera->PixelsPerUnit(depth, points.y); };
    }
    layout.Build(m_Engine, view, m_Pointer.Pressed());
    UiPainter::Paint(m_ImGui.Background(), m_ImGui.Font(), layout);
    for (Joystick* stick : m_Engine.FindObjectsOfType<Joystick>()) {
      if (!stick->IsActiveAndEnabled()) continue;
      stick->SetDpiScale(Screen::DpiScale());
      UiPainter::PaintJoystick(m_ImGui.Foreground(), *stick);
    }
    m_ImGui.EndFrame();
    lastDrawMs = Ms(Clock::now() - start);
  }

  UiLayout layout;
  double lastDrawMs = 0;

 private:
  Engine& m_Engine;
  Window& m_Window;
  Renderer& m_Renderer;
  ImGuiLayer& m_ImGui;
  UiPointer& m_Pointer;
  DrawQueue m_Queue;
};

bool SaveScreenshot(const Window& window, const std::string& path) {
  glm::ivec2 size;
  const std::vector<uint8_t> pixels = window.ReadPixels(size);
  std::string error;
  if (!PngWriter::Write(path, size.x, size.y, pixels, error)) {
    Log::Error("Screenshot not written: " + error);
    return false;
  }
  Log::Info("Screenshot written to " + path + " (" + std::to_string(size.x) + " x " +
            std::to_string(size.y) + ")");
  return true;
}
}  // namespace

int PlayInWindow(Engine& engine, const WindowPlayOptions& options) {
  WindowOptions wo;
  wo.width = options.width > 0 ? options.width : 1280;
  wo.height = options.height > 0 ? options.height : 720;
  wo.fullscreen = options.fullscreen;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(wo, error);
  if (!window) {
    Log::Warning("No display could be opened (" + error + "); running headless.");
    return kNoDisplay;
  }
  Renderer renderer;
  if (!renderer.Init(error)) {
    Log::Warning("The display cannot draw the game (" + error + "); running headless.");
    return kNoDisplay;
  }
  ImGuiLayer imgui(*window);
  UiPointer pointer;
  FrameDrawer drawer(engine, *window, renderer, imgui, pointer);
  Subscription drawHook = engine.AddPhaseHook(FramePhase::Draw, [&] { drawer.Draw(); });
  Subscription clickHook = engine.AddPhaseHook(FramePhase::Input, [&] { pointer.FirePending(); });
  window->onFocusChanged = [&](bool focus) {
    engine.SetFocus(focus);
    engine.SetPaused(!focus);
  };

  // Counted runs (screenshots, timing) step a fixed frame as fast as they can, so that they can be
  // repeated.
  const bool fixedStep = !options.screenshotPath.empty() || options.benchFrames > 0 || options.frames > 0;
  int lastFrame = options.benchFrames > 0 ? options.benchFrames : options.frames;
  if (!options.screenshotPath.empty()) lastFrame = std::max(lastFrame, 1);  // a picture needs a frame
  FrameStats stats;
  int exitCode = 0;
  ScreenCapture::SetServed(true);
  struct Unserve {
    ~Unserve() { ScreenCapture::SetServed(false); }
  } unserve;
  Clock::time_point previous = Clock::now();
  for (int frame = 1;; ++frame) {
    const Clock::time_point frameStart = Clock::now();
    Input::BeginFrame();
    if (!window->PollEvents([&](const SDL_Event& e) { imgui.ProcessEvent(e); })) break;
    if (Input::GetPointerDown() && imgui.WantsPointer()) Input::ClaimPointer();
    pointer.Update(drawer.layout);
    const float real = std::min(0.1f, float(std::chrono::duration<double>(frameStart - previous).count()));
    previous = frameStart;
    const float dt = fixedStep ? kFixedFrame : real;
    // Away from the window the game clock stands still; real time goes on.
    const Clock::time_point stepStart = Clock::now();
    engine.Step(window->HasFocus() ? dt : 0.0f, fixedStep ? dt : real);
    const double stepMs = Ms(Clock::now() - stepStart);
    if (options.benchFrames > 0)
      stats.Add(stepMs - drawer.lastDrawMs, drawer.lastDrawMs, renderer.DrawCallMs() + imgui.LastSubmitMs());

    const bool done = lastFrame > 0 && frame >= lastFrame;
    if (done && !options.screenshotPath.empty() && !SaveScreenshot(*window, options.screenshotPath))
      exitCode = 1;
    // Pictures the game asked for (the screenshot key) show the frame just drawn.
    for (const std::string& path : ScreenCapture::TakeRequests()) SaveScreenshot(*window, path);
    window->Swap();
    if (options.benchFrames > 0) {
      Renderer::Finish();
      stats.AddFrame(Ms(Clock::now() - frameStart), renderer.DrawCalls() + imgui.LastDrawCalls());
    }
    if (done) break;
    // The game asks for its rate through Application; the screen's own setting is the fallback.
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : Screen::TargetFrameRate();
    if (!fixedStep && fps > 0)
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / fps)));
  }
  if (options.benchFrames > 0) std::fputs(stats.Report(Renderer::GpuName()).c_str(), stdout);
  return exitCode;
}
