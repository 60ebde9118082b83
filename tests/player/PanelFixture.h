#pragma once
// One run of a small game scene with the panels: a headless audio output read back by the test, the
// audio manager with a bank, the stick, the save system and the game manager wired to the options
// window. Restart() ends the run and starts a fresh process's worth of it on the same saved data.
#include <memory>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "audio/The.h"
#include "content/prefabs/PanelPrefabs.h"
#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "core/SavingWrapper.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "player/DebugPanel.h"
#include "player/OptionPanel.h"
#include "publisher/Orvale.h"
#include "support/BuiltInTexts.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

struct PanelRun {
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit PanelRun(const std::string& storePath) {
    ProcessState::Reset();
    UseBuiltInTexts();
    store.Open(storePath);
    PreferenceStore::SetCurrent(&store);
    engine = std::make_unique<Engine>();
    tweens = std::make_unique<Tweens>(*engine);
    AudioSettings settings;
    settings.headless = true;
    settings.advanceWithFrames = false;
    audio = std::make_unique<AudioEngine>(*engine, settings);
    engine->RegisterScene("Gym", [this](Scene& s) { Build(s); });
    engine->LoadSceneNow("Gym");
  }
  ~PanelRun() {
    engine.reset();
    audio.reset();
    tweens.reset();
    The::Sounds.reset();
    PreferenceStore::SetCurrent(nullptr);
  }

  void Build(Scene& s) {
    SceneObject& audioObject = s.CreateObject("AudioManager");
    manager = &audioObject.AddComponent<AudioManager>();
    manager->sfx = std::make_shared<Sounds>();
    manager->sfx->uiCount = std::make_shared<SoundEffect>();
    manager->sfx->uiCount->clips = {AudioClip::FromSamples("dc", 1, 48000, std::vector<float>(4800, 0.5f))};
    stick = &s.CreateObject("Stick").AddComponent<Joystick>();
    panels = &PanelPrefabs::Panels(s);
    options = panels->GetComponent<OptionPanel>();
    options->m_FloatingJoystick = stick;  // as the game's scene builder hands it the stick
    developer = panels->GetComponent<DebugPanel>();
    SceneObject& save = s.CreateObject("SaveSystem");
    save.AddComponent<SavingSystem>();
    auto& wrapper = save.AddComponent<SavingWrapper>();
    SceneObject& gmObject = s.CreateObject("GameManager");
    auto& entity = gmObject.AddComponent<SaveableEntity>();
    entity.SetUniqueIdentifier("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    gm->m_SavingWrapper = &wrapper;
    gm->m_SaveableEntity = &entity;
    gm->m_OptionPanel = options;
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

class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() { Start(); }
  ~PanelFixture() override {
    run.reset();
    ProcessState::Reset();
  }
  void Start() { run = std::make_unique<PanelRun>(dir / "preferences.db"); }
  void Restart() {
    run.reset();
    Start();
  }
  // The widget of a path under the panels' root.
  template <class T>
  T* Find(const std::string& path) const {
    SceneObject* o = run->panels->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Button& Switch(const char* name) { return *Find<Button>(std::string("OptionsWindow/") + name + "Row/" + name + "Button"); }
  std::string SwitchState(const char* name) {
    return Find<Text>(std::string("OptionsWindow/") + name + "Row/" + name + "Button/State")->text;
  }
  Button& SettingsButton() { return *Find<Button>("SettingsButton"); }
  static bool Silent(const std::vector<float>& b) {
    for (float v : b)
      if (v != 0) return false;
    return true;
  }

  LogCapture log;
  TempDir dir;
  std::unique_ptr<PanelRun> run;
};
