#include "app/window/WindowPlay.h"

#include "platform/core/Application.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <time.h>

#include "app/window/AdPainter.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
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
#include "platform/ui/TextShaper.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiPointer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr int kUnpacedStartFrames = 30;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of all the process's threads so far, in milliseconds (negative where it cannot be read).
double ProcessCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1;
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Everything drawn in one frame: the 3D scene, then the widgets and the joystick over it.
class FrameDrawer {
 public:
  FrameDrawer(Engine& engine, Window& window, Renderer& renderer, ImGuiLayer& imgui, UiPointer& pointer)
      : m_Engine(engine), m_Window(window), m_Renderer(renderer), m_ImGui(imgui), m_Pointer(pointer) {}

  void Draw() {
    const Clock::time_point start = Clock::now();
    const glm::ivec2 pixels = m_Window.DrawableSize();
    const glm::vec2 points = glm::vec2(m_Window.Size());
    AdSdk& ads = AdSdk::Get();
    // A full-screen ad hides the whole gym behind its opaque backdrop, and the game under it is
    // paused: the scene is not drawn for nothing (on a software GPU that was most of the frame).
    if (ads.CurrentShow()) {
      m_Renderer.RenderNothing(pixels);
    } else {
      m_Queue.Gather(m_Engine, glm::vec2(pixels));
      m_Renderer.Render(m_Queue, pixels);
    }

    m_ImGui.BeginFrame();
    Camera* camera = Camera::Main(m_Engine);
    // The banner takes a strip at the bottom; the interface is laid out in what is left above it,
    // from the first frame when a banner is on its way.
    const float banner = ads.IsBannerVisible() ? kBannerPoints * Screen::DpiScale() : 0.0f;
    const float reserved = banner > 0 || (bannerExpected && bannerExpected()) ? kBannerPoints * Screen::DpiScale() : 0.0f;
    UiView view;
    view.screenSize = points - glm::vec2(0, reserved);
    view.rightToLeft = m_ImGui.Shaper() && m_ImGui.Shaper()->RightToLeft();
    if (camera) {
      view.worldToScreen = [camera, points](glm::vec3 w) { return camera->WorldToScreen(w, points); };
      view.pointsPerUnit = [camera, points](float depth) { return camera->PixelsPerUnit(depth, points.y); };
    }
    layout.Build(m_Engine, view, m_Pointer.Pressed());
    UiPainter::Paint(m_ImGui.Background(), m_ImGui.Font(), layout, m_ImGui.Shaper(), m_ImGui.TextAtlasTexture());
    for (Joystick* stick : m_Engine.FindObjectsOfType<Joystick>()) {
      if (!stick->IsActiveAndEnabled()) continue;
      stick->SetDpiScale(Screen::DpiScale());
      UiPainter::PaintJoystick(m_ImGui.Foreground(), *stick);
    }
    // A full-screen ad covers the banner too, as it covers the rest of the game.
    AdPainter painter(m_ImGui.Font(), m_ImGui.Shaper(), m_ImGui.TextAtlasTexture());
    if (ads.CurrentShow())
      painter.PaintFullScreen(ads, points);
    else if (banner > 0)
      painter.PaintBanner(ads, points, banner);
    m_ImGui.EndFrame();
    lastDrawMs = Ms(Clock::now() - start);
  }

  UiLayout layout;
  std::function<bool()> bannerExpected;
  double lastDrawMs = 0;
  static constexpr float kBannerPoints = AdPainter::kBannerPoints;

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

// One game in its window, stepped a frame at a time: everything a frame needs lives here, so that a
// browser can call Step once per animation frame as well as the desktop loop can.
class WindowRun::State {
 public:
  State(Engine& engine, const WindowPlayOptions& options, std::unique_ptr<Window> window)
      : engine(engine), options(options), window(std::move(window)) {}

  Engine& engine;
  WindowPlayOptions options;
  std::unique_ptr<Window> window;
  Renderer renderer;
  std::unique_ptr<ImGuiLayer> imgui;
  UiPointer pointer;
  std::unique_ptr<FrameDrawer> drawer;
  Subscription drawHook, clickHook;
  bool fixedStep = false;
  bool drawn = true;  // whether this frame's picture was drawn (and is to be shown)
  // Between the first frame and the game's first, the loading screen's frames follow one another
  // within a millisecond or two (they are not paced): the first one's picture stays up until the
  // game's is ready, and those between are neither drawn nor shown. A frame that ends a counted run
  // is always drawn.
  bool SkipsDrawing() const {
    return frame > 1 && frame < kUnpacedStartFrames && !(lastFrame > 0 && frame >= lastFrame) && options.startingUp &&
           options.startingUp();
  }
  bool realPace = false;
  int lastFrame = 0;
  int frame = 0;
  FrameStats stats;
  int exitCode = 0;
  Clock::time_point previous = Clock::now();
  Clock::time_point frameStart = Clock::now();
};

std::unique_ptr<WindowRun> WindowRun::Open(Engine& engine, const WindowPlayOptions& options) {
  WindowOptions wo;
  wo.width = options.width > 0 ? options.width : 1280;
  wo.height = options.height > 0 ? options.height : 720;
  wo.fullscreen = options.fullscreen;
  std::string error;
  wo.antiAliasing = AntiAliasingToOpenWith(options.antiAliasing, error);
  if (!error.empty()) Log::Warning(error + ".");
  error.clear();
  std::unique_ptr<Window> window = Window::Open(wo, error);
  if (!window) {
    Log::Warning("No display could be opened (" + error + "); running headless.");
    return nullptr;
  }
  std::unique_ptr<WindowRun> run(new WindowRun());
  run->m_State = std::make_unique<State>(engine, options, std::move(window));
  State& s = *run->m_State;
  std::string shadowWarning;
  if (!s.renderer.Init(error, &shadowWarning)) {
    Log::Warning("The display cannot draw the game (" + error + "); running headless.");
    return nullptr;
  }
  if (!shadowWarning.empty()) Log::Warning(shadowWarning + "; choosing by the renderer.");
  Log::Info("Shadows: " + s.renderer.ShadowsText() + ".");
  Log::Info("Anti-aliasing: " + s.window->AntiAliasingText() + ".");
  if (options.antiAliasingTaken) options.antiAliasingTaken(wo.antiAliasing);
  s.imgui = std::make_unique<ImGuiLayer>(*s.window);
  if (TextShaper* shaper = s.imgui->Shaper(); shaper && options.chooseTextLanguage)
    shaper->SetLanguage(options.chooseTextLanguage([shaper](const std::string& text) { return shaper->CanDraw(text); }));
  s.drawer = std::make_unique<FrameDrawer>(engine, *s.window, s.renderer, *s.imgui, s.pointer);
  s.drawer->bannerExpected = options.bannerExpected;
  s.drawHook = engine.AddPhaseHook(FramePhase::Draw, [&s] {
    s.drawn = !s.SkipsDrawing();
    if (s.drawn) s.drawer->Draw();
  });
  s.clickHook = engine.AddPhaseHook(FramePhase::Input, [&s] { s.pointer.FirePending(); });
  s.window->onFocusChanged = [&s](bool focus) {
    s.engine.SetFocus(focus);
    s.engine.SetPaused(!focus);
  };
  // Counted runs (screenshots, timing) step a fixed frame, so that they can be repeated; screenshots
  // and counted frames as fast as they can, timed frames at the real pace of 60 a second, so that
  // the publisher layer beside them (its tick, its time-outs, its network) runs as in a game.
  s.fixedStep = !options.screenshotPath.empty() || options.benchFrames > 0 || options.frames > 0;
  s.realPace = options.benchFrames > 0;
  s.lastFrame = options.benchFrames > 0 ? options.benchFrames : options.frames;
  if (!options.screenshotPath.empty()) s.lastFrame = std::max(s.lastFrame, 1);  // a picture needs a frame
  ScreenCapture::SetServed(true);
  return run;
}

WindowRun::~WindowRun() {
  if (m_State) ScreenCapture::SetServed(false);
}

bool WindowRun::Step() {
  State& s = *m_State;
  ++s.frame;
  s.frameStart = Clock::now();
  const double frameCpuStart = s.options.benchFrames > 0 ? ProcessCpuMs() : 0;
  Input::BeginFrame();
  if (!s.window->PollEvents([&](const SDL_Event& e) { s.imgui->ProcessEvent(e); })) return Finish();
  if (Input::GetPointerDown() && s.imgui->WantsPointer()) Input::ClaimPointer();
  // A full-screen ad takes every press: a tap on its close button must not also press the game's
  // button under it.
  if (!AdSdk::Get().CurrentShow()) s.pointer.Update(s.drawer->layout);
  const float real = std::min(0.1f, float(std::chrono::duration<double>(s.frameStart - s.previous).count()));
  s.previous = s.frameStart;
  const float dt = s.fixedStep ? kFixedFrame : real;
  // Away from the window the game clock stands still; real time goes on.
  // While a full-screen ad is on screen the game is paused under it and its sound held; the ad's
  // own clock (real time) runs on.
  const bool adOnScreen = AdSdk::Get().CurrentShow() != nullptr;
  if (AudioEngine* audio = AudioEngine::Instance()) audio->Hold(adOnScreen);
  const Clock::time_point stepStart = Clock::now();
  s.engine.Step(s.window->HasFocus() && !adOnScreen ? dt : 0.0f, s.fixedStep && !s.realPace ? dt : real);
  const double stepMs = Ms(Clock::now() - stepStart);
  if (s.options.benchFrames > 0)
    s.stats.Add(stepMs - s.drawer->lastDrawMs, s.drawer->lastDrawMs, s.renderer.DrawCallMs() + s.imgui->LastSubmitMs());

  const bool done = s.lastFrame > 0 && s.frame >= s.lastFrame;
  if (done && !s.options.screenshotPath.empty() && !SaveScreenshot(*s.window, s.options.screenshotPath))
    s.exitCode = 1;
  // Pictures the game asked for (the screenshot key) show the frame just drawn.
  for (const std::string& path : ScreenCapture::TakeRequests()) SaveScreenshot(*s.window, path);
  if (s.drawn) s.window->Swap();
  if (s.options.benchFrames > 0) {
    Renderer::Finish();
    const double frameCpuEnd = ProcessCpuMs();
    s.stats.AddFrame(Ms(Clock::now() - s.frameStart), s.renderer.DrawCalls() + s.imgui->LastDrawCalls(),
                     frameCpuStart >= 0 && frameCpuEnd >= 0 ? frameCpuEnd - frameCpuStart : -1);
  }
  if (done) return Finish();
  return true;
}

bool WindowRun::Finish() {
  State& s = *m_State;
  if (s.options.benchFrames > 0)
    std::fputs(s.stats.Report(Renderer::GpuName(), s.window->AntiAliasingText()).c_str(), stdout);
  return false;
}

double WindowRun::SecondsUntilNextFrame() const {
  const State& s = *m_State;
  if (s.fixedStep && !s.realPace) return 0;
  // The loading screen's first frames are not paced: until the game is in play the next frame (which
  // may let it in) comes at once, so the first gameplay frame is not held back by the frame rate.
  // A load that waits longer (the publisher layer, at most 5 s) is paced again after a few frames.
  if (s.options.startingUp && s.frame < kUnpacedStartFrames && s.options.startingUp()) return 0;
  // The game asks for its rate through Application; the screen's own setting is the fallback.
  int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : Screen::TargetFrameRate();
  if (s.realPace) fps = 60;
  if (fps <= 0) return 0;
  const double spent = std::chrono::duration<double>(Clock::now() - s.frameStart).count();
  return std::max(0.0, 1.0 / fps - spent);
}

int WindowRun::ExitCode() const { return m_State->exitCode; }

int PlayInWindow(Engine& engine, const WindowPlayOptions& options) {
  std::unique_ptr<WindowRun> run = WindowRun::Open(engine, options);
  if (!run) return kNoDisplay;
  WindowRun* r = run.get();
  FrameLoop::Run([r] { return r->Step(); }, [r] { return r->SecondsUntilNextFrame(); });
  if (FrameLoop::StepsFromThePage()) {
    // The page steps the frames from now on, for as long as it is open: the run stays.
    run.release();
    return 0;
  }
  return run->ExitCode();
}
