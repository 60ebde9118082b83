#pragma once
// The panels in a run of the game's session (support/GameRun.h): a headless audio output read back by
// the test, the audio manager with a bank, the stick, the save system and the game manager wired to
// the options window. Restart() ends the run and starts a fresh process's worth of it on the same
// saved data.
#include <memory>

#include "audio/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Input.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"
#include "publisher/Orvale.h"
#include "support/GameRun.h"
#include "support/TempDir.h"

class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() { Start(); }
  ~PanelFixture() override {
    run.reset();
    ProcessState::Reset();
  }
  // The game's session with a sound bank whose count sound is a steady tone the test can hear, and
  // no music, so that what the test renders is the effects alone.
  void Start() {
    auto bank = std::make_shared<Sounds>();
    bank->uiCount = std::make_shared<SoundEffect>();
    bank->uiCount->clips = {AudioClip::FromSamples("dc", 1, 48000, std::vector<float>(4800, 0.5f))};
    run = std::make_unique<GameRun>(dir / "preferences.db", AudioAssets::Parts{bank, false});
  }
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
  std::unique_ptr<GameRun> run;
};
