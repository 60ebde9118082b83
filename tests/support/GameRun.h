#pragma once
// GameRun: one run of the game's session in miniature, on a preference store at a path: the engine
// with tweens and a headless audio output, the run's audio objects in the persistent scene and a
// game scene with the core's systems and the panels, built by the game's own builders. A test ends
// the run by destroying it and starts a fresh process's worth of it on the same saved data with a
// new one. What a test varies it passes in: the sound bank and whether the music plays.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioAssets.h"
#include "audio/AudioManager.h"
#include "audio/The.h"
#include "content/GameScenes.h"
#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Joystick.h"
#include "player/DebugPanel.h"
#include "player/OptionPanel.h"
#include "support/BuiltInTexts.h"

struct GameRun {
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit GameRun(const std::string& storePath, const AudioAssets::Parts& audioParts = {}) {
    ProcessState::Reset();
    UseBuiltInTexts();
    store.Open(storePath);
    PreferenceStore::SetCurrent(&store);
    engine = std::make_unique<Engine>();
    tweens = std::make_unique<Tweens>(*engine);
    AudioSettings settings;
    settings.headless = true;
    settings.advanceWithFrames = false;  // the test renders what it listens to
    audio = std::make_unique<AudioEngine>(*engine, settings);
    SceneObject& audioObjects = AudioAssets::CreateAudioObjects(engine->PersistentScene(), audioParts);
    manager = audioObjects.GetComponent<AudioManager>();
    engine->Place(audioObjects);
    engine->RegisterScene(GameScenes::kGame, [this](Scene& s) {
      SceneObject& systems = GameScenes::BuildSystemsAndPanels(s);
      stick = systems.GetComponentInChildren<Joystick>(true);
      gm = systems.GetComponentInChildren<GameManager>(true);
      options = systems.GetComponentInChildren<OptionPanel>(true);
      panels = &options->Object();
      developer = systems.GetComponentInChildren<DebugPanel>(true);
    });
    engine->LoadSceneNow(GameScenes::kGame);
  }
  ~GameRun() {
    engine.reset();
    audio.reset();
    tweens.reset();
    The::Sounds.reset();
    ProcessState::Reset();
    PreferenceStore::SetCurrent(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  void Seconds(double s) { Frames(int(s / kFrame + 0.5)); }
  std::vector<float> Render(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    audio->RenderFrames(frames, out.data());
    return out;
  }
  float Mixer(const char* parameter) const { return audio->Mixer().GetFloat(parameter); }

  PreferenceStore store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Tweens> tweens;
  std::unique_ptr<AudioEngine> audio;
  AudioManager* manager = nullptr;
  Joystick* stick = nullptr;
  SceneObject* panels = nullptr;
  OptionPanel* options = nullptr;
  DebugPanel* developer = nullptr;
  GameManager* gm = nullptr;
};
