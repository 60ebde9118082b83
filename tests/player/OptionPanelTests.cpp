/*
 * Presses the options window's buttons in a full run of the game and checks what each press leaves
 * behind: the window and its dim, the stick, the mixer, the GameManager flags and the saved
 * record. Some effects are there when the press returns, while sounds, tweens and mixer changes
 * need frames or seconds to pass first. Restart destroys the run, so a widget found before it must
 * be looked up again afterwards. The flags are static members of GameManager, so they are read
 * without going through the run.
 */
#include <gtest/gtest.h>

#include <set>

#include "player/PanelFixture.h"

namespace {

using OptionPanelTest = PanelFixture;

// The names of the clips the flat sources play now.
std::set<std::string> PlayingClips(const AudioManager& manager) {
  // Several sources playing the same clip give one entry, and a source without a clip is skipped
  // before its name is read.
  std::set<std::string> names;
  for (AudioSource* s : manager.audioSources)
    if (s->IsPlaying() && s->Clip()) names.insert(s->Clip()->Name());
  return names;
}

// The press itself activates the window and the dim at zero scale and zero alpha. The dim is full
// about 0.25 s later and the window at full size by about 0.55 s. Closing has no such delay: both
// are inactive and the stick is free when the press returns.
TEST_F(OptionPanelTest, TheSettingsButtonPopsTheWindowInOverAFadingDimAndLocksTheStick) {
  SceneObject& window = *run->panels->Find("OptionsWindow");
  auto& dim = *Find<CanvasGroup>("OptionsBackground");
  ASSERT_FALSE(window.ActiveSelf());
  SettingsButton().Press();
  EXPECT_TRUE(window.ActiveSelf());
  EXPECT_TRUE(dim.Object().ActiveSelf());
  EXPECT_FALSE(run->stick->IsEnabled());
  EXPECT_EQ(window.GetTransform().LocalScale(), glm::vec3(0));
  EXPECT_EQ(dim.alpha, 0);
  // The opening sound is looked for only after a frame has run, not straight after the press.
  run->Frames(1);
  EXPECT_TRUE(PlayingClips(*run->manager).count("ui_open"));
  run->Seconds(0.25);
  EXPECT_NEAR(dim.alpha, 1, 1e-4);
  run->Seconds(0.3);
  EXPECT_NEAR(window.GetTransform().LocalScale().x, 1, 1e-4);
  // The interface group is muffled while a panel is open, and opened again when it closes.
  run->Seconds(1);
  EXPECT_NEAR(run->Mixer("UiFilter"), 1200, 1);

  Find<Button>("OptionsWindow/Close")->Press();
  EXPECT_FALSE(window.ActiveSelf());
  EXPECT_FALSE(dim.Object().ActiveSelf());
  EXPECT_TRUE(run->stick->IsEnabled());
  run->Frames(1);
  EXPECT_TRUE(PlayingClips(*run->manager).count("ui_close"));
  run->Seconds(1.1);
  EXPECT_NEAR(run->Mixer("UiFilter"), 22000, 1);
}

TEST_F(OptionPanelTest, TheWindowPopsTheSameInTheFastForwardMode) {
  Time::SetTimeScale(3);
  SettingsButton().Press();
  run->Seconds(0.25);
  // Half of the pop has played, not all of it: the window keeps real time.
  EXPECT_TRUE(Tweens::IsTweening(run->panels->Find("OptionsWindow")->GetTransform()));
  run->Seconds(0.3);
  EXPECT_FALSE(Tweens::IsTweening(run->panels->Find("OptionsWindow")->GetTransform()));
}

TEST_F(OptionPanelTest, TheSettingsButtonUnderTheDimTakesNoTapsWhileTheWindowIsOpen) {
  SettingsButton().Press();
  run->Seconds(0.6);
  // This press has to be ignored. Opening the window again would set its scale back to zero, as
  // the direct ActivatePanel call further down does.
  SettingsButton().Press();
  EXPECT_NEAR(run->panels->Find("OptionsWindow")->GetTransform().LocalScale().x, 1, 1e-4);
  Find<Button>("OptionsWindow/Close")->Press();
  EXPECT_TRUE(SettingsButton().interactable);
  // Opened by code while popping, the window starts its pop over.
  run->options->ActivatePanel();
  run->Seconds(0.2);
  run->options->ActivatePanel();
  EXPECT_EQ(run->panels->Find("OptionsWindow")->GetTransform().LocalScale(), glm::vec3(0));
  // The time is counted from the second opening, so the 0.2 s already played gives the pop no head
  // start.
  run->Seconds(0.6);
  EXPECT_NEAR(run->panels->Find("OptionsWindow")->GetTransform().LocalScale().x, 1, 1e-4);
}

TEST_F(OptionPanelTest, TheBackKeyClosesTheWindow) {
  SettingsButton().Press();
  // A frame passes with the window open before the key goes down, so that opening and closing fall
  // in separate updates.
  run->Frames(1);
  Input::SetKey(Key::Escape, true);
  run->Frames(1);
  EXPECT_FALSE(run->options->IsPanelOpen());
  EXPECT_TRUE(run->stick->IsEnabled());
}

// The row name builds both the widget's path and the test's name, the flag points to the static
// member the switch flips, and the key is what the saved record is searched for.
struct SwitchCase {
  const char* row;
  bool* flag;
  const char* savedKey;
};

class OptionSwitchTest : public PanelFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(OptionSwitchTest, EachSwitchFlipsItsFlagShowsItAndSavesAtOnce) {
  const SwitchCase& c = GetParam();
  SettingsButton().Press();
  // The colour is copied, not referenced, because the press changes it and the last check compares
  // against the original.
  const glm::vec4 on = Find<Image>(std::string("OptionsWindow/") + c.row + "Row/" + c.row + "Button")->color;
  Switch(c.row).Press();
  EXPECT_FALSE(*c.flag);
  EXPECT_EQ(SwitchState(c.row), "OFF");
  EXPECT_NE(Find<Image>(std::string("OptionsWindow/") + c.row + "Row/" + c.row + "Button")->color, on);
  // The game manager saved on the panel's request: the record on disk already has the new value.
  const std::string record = run->store.GetString("GameManager");
  const size_t at = record.find(c.savedKey);
  ASSERT_NE(at, std::string::npos) << record;
  // The search is held to 24 characters from the key, so a False further on in the record can't
  // pass for this one. The longest key, IsHapticOn, takes ten of them and leaves room for the
  // value.
  EXPECT_NE(record.substr(at, 24).find("False"), std::string::npos) << record;
  Switch(c.row).Press();
  EXPECT_TRUE(*c.flag);
  EXPECT_EQ(SwitchState(c.row), "ON");
  EXPECT_EQ(Find<Image>(std::string("OptionsWindow/") + c.row + "Row/" + c.row + "Button")->color, on);
}

INSTANTIATE_TEST_SUITE_P(Switches, OptionSwitchTest,
                         ::testing::Values(SwitchCase{"Sound", &GameManager::m_IsSoundOn, "IsSoundOn"},
                                           SwitchCase{"Music", &GameManager::m_IsMusicOn, "IsMusicOn"},
                                           SwitchCase{"Haptic", &GameManager::m_IsHapticOn, "IsHapticOn"}),
                         [](const auto& info) { return std::string(info.param.row); });

// Switching sound off sets the volume for effects started from then on, and a copy already under
// way keeps its own loudness.
TEST_F(OptionPanelTest, SoundOffSilencesLaterEffectsButNotOnesAlreadyPlaying) {
  Sounds::Play(The::Sounds->uiCount);
  SettingsButton().Press();
  Switch("Sound").Press();
  EXPECT_EQ(run->manager->soundVolume, 0);
  run->Frames(1);
  EXPECT_FALSE(Silent(run->Render(480)));  // the copy that started before still sounds
  run->Seconds(0.2);
  // The count sound is 4800 samples long, a tenth of a second, so rendering a whole second drains
  // the first copy before the silence check.
  run->Render(48000);
  Sounds::Play(The::Sounds->uiCount);
  run->Frames(1);
  EXPECT_TRUE(Silent(run->Render(4800)));
}

// Only the sound switch was pressed, so Music still reading ON shows that each flag is restored by
// itself. The volume has to be zero without any press in the new run.
TEST_F(OptionPanelTest, SoundTurnedOffStaysOffAfterARestart) {
  SettingsButton().Press();
  Switch("Sound").Press();
  Restart();
  EXPECT_FALSE(GameManager::m_IsSoundOn);
  EXPECT_EQ(SwitchState("Sound"), "OFF");
  EXPECT_EQ(SwitchState("Music"), "ON");
  EXPECT_EQ(run->manager->soundVolume, 0);
  run->Seconds(1);
  Sounds::Play(The::Sounds->uiCount);
  run->Frames(1);
  EXPECT_TRUE(Silent(run->Render(4800)));
}

// The level is first brought to -22, so that the fall to -80 is the switch's doing. After the
// restart -80 has to be reached from the saved flag alone.
TEST_F(OptionPanelTest, MusicTurnedOffIsSilencedAgainAfterARestart) {
  run->options->RestoreMusicBool(true);
  run->Seconds(0.1);
  EXPECT_NEAR(run->Mixer("MusicVolume"), -22, 0.01);
  SettingsButton().Press();
  Switch("Music").Press();
  run->Seconds(0.1);
  EXPECT_NEAR(run->Mixer("MusicVolume"), -80, 0.01);
  Restart();
  run->Seconds(0.1);
  EXPECT_FALSE(GameManager::m_IsMusicOn);
  EXPECT_EQ(SwitchState("Music"), "OFF");
  EXPECT_NEAR(run->Mixer("MusicVolume"), -80, 0.01);
}

// Restoring changes the label to OFF but leaves the flag as it was, so the two differ on purpose
// here.
TEST_F(OptionPanelTest, ARestoredHapticSwitchIsOnlyShown) {
  run->options->RestoreHapticBool(false);
  EXPECT_EQ(SwitchState("Haptic"), "OFF");
  EXPECT_TRUE(GameManager::m_IsHapticOn);
}

// The anti-aliasing row goes round Auto, On, Off, saving each step; the window takes it when it
// opens, so the row says the change comes at the next start while it differs from the window's.
TEST_F(OptionPanelTest, TheAntiAliasingRowGoesRoundSavesAndSaysWhenItAppliesAtTheNextStart) {
  // This stands for the setting the window was opened with. It is static and lasts through
  // Restart, which is why the note still shows there and why the value is cleared at the end.
  OptionPanel::windowAntiAliasing = AntiAliasing::Auto;
  const std::string restartNote = Orvale::GetLocalizedText("options.antialiasing_restart");
  Text& note = *Find<Text>("OptionsWindow/AntiAliasingNote");
  run->Frames(1);  // the panel shows the flags as they stand when it starts
  SettingsButton().Press();
  EXPECT_EQ(SwitchState("AntiAliasing"), "AUTO");
  EXPECT_EQ(note.text, "");
  // Three presses go from Auto through On and Off back to Auto. The note shows for the first two,
  // which differ from the window's Auto, and goes when the setting matches again.
  const struct {
    AntiAliasing setting;
    const char* shown;
    const char* saved;
    bool note;
  } steps[] = {{AntiAliasing::On, "ON", R"("AntiAliasing":"On")", true},
               {AntiAliasing::Off, "OFF", R"("AntiAliasing":"Off")", true},
               {AntiAliasing::Auto, "AUTO", R"("AntiAliasing":"Auto")", false}};
  for (const auto& step : steps) {
    Switch("AntiAliasing").Press();
    EXPECT_EQ(GameManager::m_AntiAliasing, step.setting) << step.shown;
    EXPECT_EQ(SwitchState("AntiAliasing"), step.shown);
    EXPECT_NE(run->store.GetString("GameManager").find(step.saved), std::string::npos) << run->store.GetString("GameManager");
    EXPECT_EQ(note.text, step.note ? restartNote : "") << step.shown;
  }
  // Off survives a restart; the window opened before it still runs Auto, so the note stays.
  Switch("AntiAliasing").Press();
  // This second press takes the setting from On to Off, the value the restart has to bring back.
  Switch("AntiAliasing").Press();
  Restart();
  EXPECT_EQ(GameManager::m_AntiAliasing, AntiAliasing::Off);
  EXPECT_EQ(SwitchState("AntiAliasing"), "OFF");
  EXPECT_EQ(Find<Text>("OptionsWindow/AntiAliasingNote")->text, restartNote);
  OptionPanel::windowAntiAliasing.reset();
}

// The panel has no window, labels or buttons to work on, yet SoundButton still flips the shared
// flag from on to off. The stick has to be free again after closing, and no error may be logged on
// the way.
TEST_F(OptionPanelTest, AWindowWithNothingWiredDoesNothingAndDoesNotFail) {
  SceneObject& bare = run->engine->ActiveScene()->CreateObject("Bare");
  auto& panel = bare.AddComponent<OptionPanel>();
  run->engine->Place(bare);
  panel.ActivatePanel();
  panel.SoundButton();
  panel.RestoreMusicBool(false);
  panel.DiActivatePanel();
  EXPECT_FALSE(GameManager::m_IsSoundOn);
  EXPECT_TRUE(run->stick->IsEnabled());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
