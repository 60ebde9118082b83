#include "app/window/WindowPlay.h"

#include "platform/core/Application.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <time.h>

#include "platform/ads/AdSdk.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleLocalization.h"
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
    m_Queue.Gather(m_Engine, glm::vec2(pixels));
    m_Renderer.Render(m_Queue, pixels);

    m_ImGui.BeginFrame();
    Camera* camera = Camera::Main(m_Engine);
    // The banner takes a strip at the bottom; the interface is laid out in what is left above it,
    // from the first frame when a banner is on its way.
    AdSdk& ads = AdSdk::Get();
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
    if (ads.CurrentShow())
      PaintAd(ads, points);
    else if (banner > 0)
      PaintBanner(ads, points, banner);
    m_ImGui.EndFrame();
    lastDrawMs = Ms(Clock::now() - start);
  }

  UiLayout layout;
  std::function<bool()> bannerExpected;
  double lastDrawMs = 0;
  static constexpr float kBannerPoints = 50;

 private:
  // A text of the overlays in the player's language.
  static std::string Say(const char* key, const std::string& value = {}) {
    return Orvale::GetLocalizedText(key, value.empty() ? OrvaleLocalization::Value() : OrvaleLocalization::Value(value));
  }
  // Right-to-left languages put the overlays' close control on the left, where they start reading.
  static bool RightToLeft() { return OrvaleLocalization::currentLanguage == OrvaleLanguages::Arabic; }

  glm::vec2 Measure(const std::string& text, float size) {
    return UiPainter::MeasureText(m_ImGui.Font(), m_ImGui.Shaper(), text, size);
  }
  void Write(ImDrawList& list, const std::string& text, glm::vec2 min, glm::vec2 box, float size, ImU32 colour,
             int align = 0) {
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    UiPainter::PaintTextIn(list, m_ImGui.Font(), m_ImGui.Shaper(), m_ImGui.TextAtlasTexture(), text, min, box, size,
                           glm::vec4(c.x, c.y, c.z, c.w), align);
  }

  // The banner: a white strip across the bottom with the filling network's advertisement, its "Ad"
  // mark in a grey tag before the creative's line.
  void PaintBanner(AdSdk& ads, glm::vec2 points, float height) {
    ImDrawList& list = m_ImGui.Foreground();
    const ImVec2 top(0, points.y - height), bottom(points.x, points.y);
    list.AddRectFilled(top, bottom, IM_COL32(255, 255, 255, 255));
    list.AddLine(top, ImVec2(points.x, top.y), IM_COL32(200, 200, 200, 255), 1);
    const float size = height * 0.36f, pad = height * 0.18f;
    const std::string tag = Say("ads.banner_label");
    const glm::vec2 tagSize = Measure(tag, size * 0.8f) + glm::vec2(2 * pad, pad * 0.6f);
    if (!ads.IsBannerFilled()) {
      const glm::vec2 at((points.x - tagSize.x) / 2, top.y + (height - tagSize.y) / 2);
      list.AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + tagSize.x, at.y + tagSize.y), IM_COL32(228, 228, 232, 255), 4);
      Write(list, tag, at, tagSize, size * 0.8f, IM_COL32(90, 90, 100, 255));
      return;
    }
    // The tag and the line are laid out by their measured widths and centred together; a line too
    // long for the strip is drawn smaller.
    const std::string line = Say("ads.banner_text");
    const float room = points.x - tagSize.x - 3 * pad;
    const float lineWidth = std::min(Measure(line, size).x, room);
    const float left = (points.x - (tagSize.x + pad + lineWidth)) / 2;
    const bool rtl = RightToLeft();
    const float tagX = rtl ? left + lineWidth + pad : left;
    const float lineX = rtl ? left : left + tagSize.x + pad;
    const float tagY = top.y + (height - tagSize.y) / 2;
    list.AddRectFilled(ImVec2(tagX, tagY), ImVec2(tagX + tagSize.x, tagY + tagSize.y), IM_COL32(228, 228, 232, 255), 4);
    Write(list, tag, {tagX, tagY}, tagSize, size * 0.8f, IM_COL32(90, 90, 100, 255));
    Write(list, line, {lineX, top.y}, {lineWidth, height}, size, IM_COL32(40, 40, 40, 255), rtl ? 1 : -1);
  }

  // A full-screen advertisement over the game: the network's creative, the countdown, and the close
  // button once the ad allows it. The game under it is paused and its sound held (see the loop).
  // Every control is placed by its measured size, so a longer translation grows it inwards instead of
  // running off the screen.
  void PaintAd(AdSdk& ads, glm::vec2 points) {
    const AdSdk::Showing& show = *ads.CurrentShow();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(points.x, points.y));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(18, 22, 40, 250));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##advertisement", nullptr, flags);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const bool rewardedAd = show.format == AdFormat::Rewarded;
    const float u = std::clamp(std::min(points.x / 1280.0f, points.y / 720.0f), 0.5f, 3.0f);
    const ImU32 ink = IM_COL32(20, 20, 38, 255);
    // The creative: a coloured card with the network's name and a progress bar of the play time.
    const ImVec2 card0(points.x * 0.2f, points.y * 0.2f), card1(points.x * 0.8f, points.y * 0.75f);
    const float cardWidth = card1.x - card0.x;
    list.AddRectFilled(card0, card1, rewardedAd ? IM_COL32(250, 190, 40, 255) : IM_COL32(70, 160, 230, 255), 18 * u);
    const std::string title = Say(rewardedAd ? "ads.rewarded_video" : "ads.advertisement", show.info.networkName);
    Write(list, title, {card0.x + 24 * u, card0.y + 26 * u}, {cardWidth - 48 * u, 56 * u}, 34 * u, ink);
    const double left = ads.SecondsLeft();
    const float played = show.length > 0 ? float(1.0 - left / show.length) : 1.0f;
    const std::string seconds = std::to_string(int(left + 0.999));
    const std::string countdown = left > 0 ? Say(rewardedAd ? "ads.reward_in" : "ads.seconds_left", seconds)
                                           : Say(rewardedAd ? "ads.reward_earned" : "ads.thanks");
    Write(list, countdown, {card0.x + 24 * u, points.y * 0.5f - 30 * u}, {cardWidth - 48 * u, 60 * u}, 32 * u, ink);
    const float barLeft = card0.x + 30 * u, barRight = card1.x - 30 * u;
    list.AddRectFilled(ImVec2(barLeft, card1.y - 50 * u), ImVec2(barRight, card1.y - 30 * u), IM_COL32(0, 0, 0, 90), 8 * u);
    list.AddRectFilled(ImVec2(barLeft, card1.y - 50 * u), ImVec2(barLeft + (barRight - barLeft) * played, card1.y - 30 * u),
                       IM_COL32(255, 255, 255, 230), 8 * u);

    // The close control at the top corner, as wide as its words: a button once the ad allows it, a
    // quiet countdown before.
    const bool closable = ads.CanClose();
    const std::string label = closable ? Say(left > 0 && rewardedAd ? "ads.close_no_reward" : "ads.close")
                                       : Say("ads.close_in", std::to_string(int(show.closableAt - ads.Now() + 0.999)));
    const float text = 22 * u, margin = 20 * u, padX = 18 * u, height = 44 * u;
    const float cross = closable ? height * 0.32f : 0;  // the X drawn after the words
    const float gap = closable ? 12 * u : 0;
    const float most = points.x - 2 * margin;
    const float words = std::min(Measure(label, text).x, most - 2 * padX - cross - gap);
    const glm::vec2 size(words + 2 * padX + cross + gap, height);
    const glm::vec2 at(RightToLeft() ? margin : points.x - margin - size.x, margin);
    if (closable) {
      ImGui::SetCursorScreenPos(ImVec2(at.x, at.y));
      if (ImGui::InvisibleButton("##close", ImVec2(size.x, size.y))) ads.Close();
      const bool hot = ImGui::IsItemHovered();
      list.AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + size.x, at.y + size.y),
                         hot ? IM_COL32(255, 255, 255, 255) : IM_COL32(235, 238, 248, 240), height * 0.5f);
      const bool rtl = RightToLeft();
      const float wordsX = rtl ? at.x + padX + cross + gap : at.x + padX;
      Write(list, label, {wordsX, at.y}, {words, size.y}, text, ink);
      const float cx = rtl ? at.x + padX + cross / 2 : at.x + size.x - padX - cross / 2, cy = at.y + size.y / 2;
      const float r = cross / 2;
      list.AddLine(ImVec2(cx - r, cy - r), ImVec2(cx + r, cy + r), ink, 3 * u);
      list.AddLine(ImVec2(cx - r, cy + r), ImVec2(cx + r, cy - r), ink, 3 * u);
    } else {
      list.AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(255, 255, 255, 36), height * 0.5f);
      Write(list, label, {at.x + padX, at.y}, {words, size.y}, text, IM_COL32(255, 255, 255, 190));
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
  }

 public:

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
  if (!AntiAliasingFromEnvironment(wo.antiAliasing, error)) Log::Warning(error + "; choosing by the renderer.");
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
  s.imgui = std::make_unique<ImGuiLayer>(*s.window);
  if (TextShaper* shaper = s.imgui->Shaper(); shaper && options.chooseTextLanguage)
    shaper->SetLanguage(options.chooseTextLanguage([shaper](const std::string& text) { return shaper->CanDraw(text); }));
  s.drawer = std::make_unique<FrameDrawer>(engine, *s.window, s.renderer, *s.imgui, s.pointer);
  s.drawer->bannerExpected = options.bannerExpected;
  s.drawHook = engine.AddPhaseHook(FramePhase::Draw, [&s] { s.drawer->Draw(); });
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
  s.window->Swap();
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
