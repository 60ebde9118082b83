// The panels and the audio objects wired into a game scene the way the game's start-up does it:
// the audio objects in the persistent scene before any scene loads, the panels beside the core's
// systems with the game manager pointing at the options window.
#include <gtest/gtest.h>

#include "audio/AudioAssets.h"
#include "audio/AudioManager.h"
#include "audio/The.h"
#include "content/CorePrefabs.h"
#include "content/prefabs/PanelPrefabs.h"
#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "core/SaveableEntity.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioEngine.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Widgets.h"
#include "player/OptionPanel.h"
#include "publisher/Orvale.h"
#include "support/EngineFixture.h"
#include "support/BuiltInTexts.h"
#include "support/TempDir.h"

namespace {

struct GameRun {
  explicit GameRun(const std::string& storePath) {
    ProcessState::Reset();
    UseBuiltInTexts();
    store.Open(storePath);
    PreferenceStore::SetCurrent(&store);
    engine = std::make_unique<Engine>();
    tweens = std::make_unique<Tweens>(*engine);
    AudioSettings settings;
    settings.headless = true;
    audio = std::make_unique<AudioEngine>(*engine, settings);
    engine->Place(AudioAssets::CreateAudioObjects(engine->PersistentScene()));
    engine->RegisterScene("GameScene", [this](Scene& s) {
      SceneObject* systems = CorePrefabs::GameSystems(s);
      SceneObject& panels = PanelPrefabs::Panels(s);
      options = panels.GetComponent<OptionPanel>();
      systems->Find("GameManager")->GetComponent<GameManager>()->m_OptionPanel = options;
    });
    engine->LoadSceneNow("GameScene");
  }
  ~GameRun() {
    engine.reset();
    audio.reset();
    tweens.reset();
    ProcessState::Reset();
    PreferenceStore::SetCurrent(nullptr);
  }
  PreferenceStore store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Tweens> tweens;
  std::unique_ptr<AudioEngine> audio;
  OptionPanel* options = nullptr;
};

TEST(StartUpWiringTest, TheSwitchesChosenInOneRunAreShownAndAppliedInTheNext) {
  LogCapture log;
  TempDir dir;
  {
    GameRun first(dir / "preferences.db");
    first.engine->Step(1.0f / 60);
    first.options->SoundButton();
    first.options->MusicButton();
  }
  GameRun second(dir / "preferences.db");
  for (int i = 0; i < 30; ++i) second.engine->Step(1.0f / 60);
  EXPECT_FALSE(GameManager::m_IsSoundOn);
  EXPECT_FALSE(GameManager::m_IsMusicOn);
  ASSERT_TRUE(AudioManager::Instance);
  EXPECT_EQ(AudioManager::Instance->soundVolume, 0);
  EXPECT_NEAR(second.audio->Mixer().GetFloat("MusicVolume"), -80, 0.01);
  SceneObject* state = second.engine->Find("Panels/OptionsWindow/SoundRow/SoundButton/State");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetComponent<Text>()->text, "OFF");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
