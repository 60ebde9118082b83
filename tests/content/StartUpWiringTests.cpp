// The panels and the audio objects wired into a game scene the way the game's start-up does it:
// the audio objects in the persistent scene before any scene loads, the panels beside the core's
// systems with the game manager pointing at the options window.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TempDir.h"

namespace {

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
  SceneObject* state = second.panels->Find("OptionsWindow/SoundRow/SoundButton/State");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetComponent<Text>()->text, "OFF");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
