#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/PageProbe.h"
#include "app/HeadlessPlay.h"
#include "app/window/WindowPlay.h"
#include "content/GameScenes.h"
#include "content/LevelFile.h"
#include "core/GameManager.h"
#include "player/OptionPanel.h"
#include "content/demo/DemoScene.h"
#include "platform/bridge/EventUploader.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A frame that took longer (a stall, a debugger) counts this much at most, as in the window.
constexpr double kLongestFrame = 0.1;

class SteadyClock : public HeadlessClock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntil(double seconds) override {
    const double wait = seconds - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
};

}  // namespace

std::unique_ptr<HeadlessClock> HeadlessClock::Steady() { return std::make_unique<SteadyClock>(); }

int PlayHeadless(GameSession& session, int frames, HeadlessClock& clock) {
  Engine& engine = session.GetEngine();
  session.Start();
  const int limit = frames > 0 ? frames : 60 * 60;
  int sinceGameScene = -1;
  double previous = clock.Now();
  double due = previous;
  for (int i = 0; i < limit; ++i) {
    due += kFrame;
    if (due > clock.Now())
      clock.SleepUntil(due);
    else
      due = clock.Now();  // behind: go on from now, with no burst of frames to catch up
    const double now = clock.Now();
    const float real = static_cast<float>(std::min(kLongestFrame, now - previous));
    previous = now;
    engine.Step(real, real);
    if (sinceGameScene < 0 && session.InGameScene()) sinceGameScene = 0;
    if (sinceGameScene >= 0 && ++sinceGameScene > 60 && frames == 0) break;
  }
  if (!session.InGameScene()) {
    if (frames > 0) {
      Log::Info("Stopped after " + std::to_string(frames) + " frames, before the game scene came in.");
      return 0;
    }
    Log::Error("The game scene did not come in within " + std::to_string(limit) + " frames.");
    return 1;
  }
  Log::Info("Headless run over after " + std::to_string(Time::FrameCount()) + " frames.");
  return 0;
}

namespace {

// Whether the interface's fonts can draw every text of a language; one that cannot is shown in
// English, with one line in the log.
std::string ChooseTextLanguage(const std::function<bool(const std::string&)>& canDraw) {
  OrvaleLocalization::canDisplay = [canDraw](OrvaleLanguages language) {
    for (const auto& [key, texts] : OrvaleLocalization::localizationTexts)
      if (auto it = texts.find(language); it != texts.end() && !canDraw(it->second)) return false;
    return true;
  };
  const OrvaleLanguages current = OrvaleLocalization::currentLanguage;
  if (!OrvaleLocalization::canDisplay(current)) {
    Log::Warning("Language: " + OrvaleLanguageNames::Name(current) +
                 " cannot be drawn with the fonts on this machine; showing English.");
    OrvaleLocalization::OverrideLanguage(OrvaleLanguages::English);
  }
  return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage);
}

}  // namespace

int Commands::Play(const CommandLine& cl) {
  if (!cl.level.empty()) {
    // A level that cannot be built is refused before a window opens, as sim and run do.
    try {
      GameScenes::CheckLevelFile(cl.level);
    } catch (const LevelError& e) {
      std::cerr << "pumped: the level is refused: " << e.what() << '\n';
      return 2;
    }
  }
  Log::Info("Pumped starting; progress is kept in " + DataPaths::PersistentDataPath() + ".");
  if (!cl.publisherBackend.empty()) OrvaleConfig::backendOverride = cl.publisherBackend;
  if (!cl.headless) {
    // Counted runs (screenshots, frame figures) stay silent; a player's game plays through the card.
    const bool counted = cl.frames > 0 || cl.benchFrames > 0 || !cl.screenshot.empty();
    // In a window the loading screen stays only as long as the game scene takes to build: the
    // engine's stand-in for a load that streams (twelve frames to 0.9) would keep the player
    // looking at the bar for a fifth of a second with nothing behind it.
    EngineOptions engineOptions;
    engineOptions.sceneLoadFrames = 1;
    auto session = std::make_unique<GameSession>(DataPaths::PersistentDataPath(), cl.level,
                                                 counted ? GameSession::Audio::Memory : GameSession::Audio::Device,
                                                 GameSession::Network::On, engineOptions);
    // The gym's navigation mesh is kept in the data folder for the next start (not by a copy that
    // plays on another copy's folder: that one writes nothing there).
    if (!session->Store().InUseElsewhere()) session->Nav().Mesh().SetCacheFolder(DataPaths::PersistentDataPath());
    WindowPlayOptions window;
    window.screenshotPath = cl.screenshot;
    window.frames = cl.frames;
    window.benchFrames = cl.benchFrames;
    window.fullscreen = cl.fullscreen;
    window.chooseTextLanguage = ChooseTextLanguage;
    // The window opens before the game scene restores the game manager: its anti-aliasing setting
    // is read from the saved record directly.
    if (const auto record = session->Store().Get(GameScenes::kGameManagerId))
      window.antiAliasing = GameManager::SavedAntiAliasing(*record);
    window.antiAliasingTaken = [](AntiAliasing taken) { OptionPanel::windowAntiAliasing = taken; };
    // The banner comes a few seconds in unless the player bought no-ads or switched ads off.
    window.bannerExpected = [] {
      return !Orvale::noads && !GameManager::m_IsAdShowDisable && OrvaleRemoteConfig::gameInternalSettings.banner_enabled;
    };
    Engine& engine = session->GetEngine();
    if (cl.demo || cl.benchFrames > 0) {
      // The presentation demo; frame-time figures are taken in its crowded gym, with the publisher
      // layer running beside it as in a game (against --publisher-backend when one is given).
      RegisterDemoScene(engine);
      if (cl.benchFrames > 0) OrvaleConfig::init();
      engine.LoadSceneNow(cl.benchFrames > 0 ? kDemoCrowdScene : kDemoScene);
    } else {
      GameSession* started = session.get();
      window.startingUp = [started] { return !started->InGameScene(); };
      session->Start();
    }
    const int code = PlayInWindow(engine, window);
    if (cl.benchFrames > 0 && code != kNoDisplay) {
      const BridgeStats& bridge = OrvaleJava::GetStats();
      std::string line = std::string("publisher layer: ") + (Orvale::initialized ? "initialised" : "not initialised") +
                         ", " + std::to_string(bridge.eventsWritten) + " events written";
      if (const EventUploader* up = OrvaleJava::Uploader())
        line += ", " + std::to_string(up->Posts()) + " posts to " + up->IntakeUrl() + " (" +
                std::to_string(up->Failures()) + " failed, " + std::to_string(up->Pending()) + " events waiting)";
      std::cout << line << std::endl;
    }
    if (code != kNoDisplay) {
      // In a browser the page steps the frames after this returns: the session stays with it.
      if (FrameLoop::StepsFromThePage()) {
        PageProbe::Attach(&engine);
        session.release();
      }
      return code;
    }
    if (!cl.screenshot.empty() || cl.benchFrames > 0) return 1;  // those need a picture
  }
  GameSession session(DataPaths::PersistentDataPath(), cl.level, GameSession::Audio::Memory, GameSession::Network::On);
  return PlayHeadless(session, cl.frames, *HeadlessClock::Steady());
}
