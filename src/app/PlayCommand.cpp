#include <iostream>
#include <memory>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/window/WindowPlay.h"
#include "content/GameScenes.h"
#include "content/LevelFile.h"
#include "content/demo/DemoScene.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs the start-up without a window: the loading scene, the wait for the publisher services, the
// game scene. Stops after `frames` frames, or one second after the game scene came in.
int PlayHeadless(GameSession& session, int frames) {
  Engine& engine = session.GetEngine();
  session.Start();
  const int limit = frames > 0 ? frames : 60 * 60;
  int sinceGameScene = -1;
  for (int i = 0; i < limit; ++i) {
    engine.Step(kFrame);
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
    auto session = std::make_unique<GameSession>(DataPaths::PersistentDataPath(), cl.level,
                                                 counted ? GameSession::Audio::Memory : GameSession::Audio::Device,
                                                 GameSession::Network::On);
    WindowPlayOptions window;
    window.screenshotPath = cl.screenshot;
    window.frames = cl.frames;
    window.benchFrames = cl.benchFrames;
    window.fullscreen = cl.fullscreen;
    window.chooseTextLanguage = ChooseTextLanguage;
    Engine& engine = session->GetEngine();
    if (cl.demo || cl.benchFrames > 0) {
      // The presentation demo; frame-time figures are taken in its crowded gym.
      RegisterDemoScene(engine);
      engine.LoadSceneNow(cl.benchFrames > 0 ? kDemoCrowdScene : kDemoScene);
    } else {
      session->Start();
    }
    const int code = PlayInWindow(engine, window);
    if (code != kNoDisplay) {
      // In a browser the page steps the frames after this returns: the session stays with it.
      if (FrameLoop::StepsFromThePage()) session.release();
      return code;
    }
    if (!cl.screenshot.empty() || cl.benchFrames > 0) return 1;  // those need a picture
  }
  GameSession session(DataPaths::PersistentDataPath(), cl.level, GameSession::Audio::Memory, GameSession::Network::On);
  return PlayHeadless(session, cl.frames);
}
