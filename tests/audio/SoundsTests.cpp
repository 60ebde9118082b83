// The sound bank's mixer moves and the small components that play sounds; the generated bank.
#include <set>

#include "audio/AnimationSound.h"
#include "audio/AudioAssets.h"
#include "audio/DynamicMusicSystem.h"
#include "audio/GameSwitches.h"
#include "audio/MusicSwitcher.h"
#include "audio/OnEnableDisableSoundPlay.h"
#include "audio/SoundFixture.h"
#include "audio/UiPanelSounds.h"
#include "platform/anim/Tweens.h"

namespace {

// Checks how the sound bank moves the mixer's parameters, how small components trigger sounds, and
// what the generated bank and music contain. A test calls a bank method or shows and hides an
// object, lets time run, then reads a named mixer parameter or the manager's pools. The bank
// starts empty, so a test first fills the slots it wants to hear. Whether a Tweens object exists
// decides which kind of fade runs, and the parameterised tests repeat their checks both ways.
class SoundsTest : public SoundFixture {
 protected:
  float Param(const char* name) { return audio->Mixer().GetFloat(name); }
  Sounds& bank() { return *manager->sfx; }
  void UseTweens(bool on) {
    if (on) tweens = std::make_unique<Tweens>(engine);
  }
  // As a member of the derived class this is destroyed before the base fixture's engine, which it
  // was built on.
  std::unique_ptr<Tweens> tweens;
};

// The mixer moves run on the tween service when there is one, and on the mixer's own fades when not.
class MixerMoveTest : public SoundsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base constructor has already placed the manager and run one second, so the tween service
  // appears after the audio objects and before the first mixer move of the test.
  MixerMoveTest() { UseTweens(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Fades, MixerMoveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tweens" : "MixerFades"; });

enum class Move { EnterOffice, ExitOffice, EnterShower, ExitShower };
// One walk through the zones and the values both filters must settle on. The stream operator lets
// GoogleTest print the walk by its moves when a case fails.
struct ZoneCase {
  std::vector<Move> moves;  // all in one frame, in this order
  float musicFilter, soundsFilter;
  friend std::ostream& operator<<(std::ostream& o, const ZoneCase& c) {
    // Indexed by the enum's value, so the names must stay in the order of Move.
    const char* names[] = {"EnterOffice", "ExitOffice", "EnterShower", "ExitShower"};
    for (Move m : c.moves) o << names[int(m)] << " ";
    return o;
  }
};
class ZoneTest : public SoundsTest, public ::testing::WithParamInterface<std::tuple<ZoneCase, bool>> {
 protected:
  ZoneTest() { UseTweens(std::get<1>(GetParam())); }
};

// The moves come with no time between them, so each starts while the one before has barely begun.
// At 0.5 s the music filter must still be on its way, and at 1.1 s both filters must hold the
// values of the last call, with no earlier fade still pulling at them.
TEST_P(ZoneTest, TheLastCallDecidesTheFilters) {
  const ZoneCase& c = std::get<0>(GetParam());
  for (Move m : c.moves) switch (m) {
      case Move::EnterOffice: bank().EnterOffice(); break;
      case Move::ExitOffice: bank().ExitOffice(); break;
      case Move::EnterShower: bank().EnterShower(); break;
      case Move::ExitShower: bank().ExitShower(); break;
    }
  Seconds(0.5);
  EXPECT_NE(Param("MusicFilter"), c.musicFilter);  // still on its way
  Seconds(0.6);
  EXPECT_FLOAT_EQ(Param("MusicFilter"), c.musicFilter);
  EXPECT_FLOAT_EQ(Param("SoundsFilter"), c.soundsFilter);
}
// Five walks on two kinds of fade give ten runs. Leaving the office brings the music filter to
// 4000, leaving the shower to 5000. In the last walk the shower is never left, yet ExitOffice
// decides the result: zones are not stacked, the latest call simply wins.
INSTANTIATE_TEST_SUITE_P(
    Walks, ZoneTest,
    ::testing::Combine(::testing::Values(ZoneCase{{Move::EnterOffice}, 500, 500},
                                         ZoneCase{{Move::EnterOffice, Move::ExitOffice}, 4000, 22000},
                                         ZoneCase{{Move::EnterShower, Move::ExitShower}, 5000, 22000},
                                         ZoneCase{{Move::EnterOffice, Move::ExitOffice, Move::EnterShower}, 1200, 500},
                                         ZoneCase{{Move::EnterOffice, Move::EnterShower, Move::ExitOffice}, 4000, 22000}),
                       ::testing::Bool()));

// Slots are named by member pointer and looked up in the bank The holds at the moment of the call,
// so callers need no bank of their own.
TEST_F(SoundsTest, SlotsAreReachedThroughThe) {
  bank().trainingSound = Effect(1, 48000);
  bank().doorOpen = Effect();
  The::Play(&Sounds::trainingSound);
  The::Play3D(&Sounds::doorOpen, {2, 0, 2});
  EXPECT_EQ(Playing(manager->audioSources), 1);
  EXPECT_EQ(Playing(manager->audioSources3D), 1);
  The::StopAll(&Sounds::trainingSound);
  EXPECT_EQ(Playing(manager->audioSources), 0);
}

// No time passes between the two calls, so the office sound is still playing when the shower sound
// joins it, giving 2.
TEST_F(SoundsTest, EnteringAZonePlaysItsSound) {
  bank().enterOffice = Effect();
  bank().EnterOffice();
  EXPECT_EQ(Playing(manager->audioSources), 1);
  bank().enterShower = Effect();
  bank().EnterShower();
  EXPECT_EQ(Playing(manager->audioSources), 2);
}

TEST_P(MixerMoveTest, PanelsLowerTheInterfaceFilterWhileOpen) {
  bank().UiOpen();
  Seconds(1.05);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 1200);
  bank().UiClose();
  Seconds(1.05);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 22000);
}

// Moving lowers the filter slowly: after 2 s it is still above 10000, whereas UiOpen reaches 1200
// in about one second. Stopping has to cancel that slow fade as well as start a quick one back up.
TEST_P(MixerMoveTest, StoppingWithinTenSecondsCancelsTheSlowMuffle) {
  bank().PlayerMoving();
  Seconds(2);
  const float partWay = Param("UiFilter");
  EXPECT_LT(partWay, 22000);
  EXPECT_GT(partWay, 10000);
  bank().PlayerStationary();
  Seconds(1.05);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 22000);
  // This brings the total to about 12 s, past the end of the ten-second fade. Had it survived, it
  // would have dragged the filter down again by now.
  Seconds(9);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 22000);  // the slow muffle is gone for good
}

// Music is switched at the mixer and not at its source: -80 when off, and -22, not 0, when on.
TEST_P(MixerMoveTest, MusicSwitchesByTheMusicGroupsVolume) {
  bank().MusicOff();
  Seconds(0.1);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), -80);
  bank().MusicStateRefresh(true);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), -22);
}

// The two switches act in different places: sound sets the manager's soundVolume, music sets the
// mixer's MusicVolume. Both are flipped together here, so the test would not notice if they were
// swapped.
TEST_P(MixerMoveTest, RefreshReadsTheGameSwitches) {
  SetGameSwitches(false, false);
  bank().RefreshSoundSettings();
  Seconds(0.1);
  EXPECT_EQ(manager->soundVolume, 0.0f);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), -80);
  SetGameSwitches(true, true);
  bank().RefreshSoundSettings();
  Seconds(0.1);
  EXPECT_EQ(manager->soundVolume, 1.0f);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), -22);
}

// An empty slot is a normal state, so playing or stopping one must do nothing and leave the log
// free of errors and warnings. EnterOffice is held to the same rule for its own slot.
TEST_F(SoundsTest, EmptySlotsPlayNothingAndComplainNever) {
  Sounds::Play(bank().cashCount);
  Sounds::Play3D(bank().doorOpen, {1, 0, 1});
  The::Play(&Sounds::uiCount);
  The::StopAll(&Sounds::trainingSound);
  // The copy allows the bank to be published again after the calls made without one. bank() does
  // not depend on it, since it reads the manager's sfx.
  auto kept = The::Sounds;
  The::Sounds.reset();  // no bank at all
  The::Play3D(&Sounds::unlockSound, {0, 0, 0});
  The::Sounds = kept;
  bank().EnterOffice();
  EXPECT_TRUE(manager->audioSources.empty());
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

TEST_P(MixerMoveTest, PanelSoundsFollowThePanelsVisibility) {
  SceneObject& panel = scene->CreateObject("Panel");
  auto& sounds = panel.AddComponent<UiPanelSounds>();
  sounds.uiOpenSound = Effect();
  sounds.uiCloseSound = Effect();
  // Placing the panel is what makes it visible, so the open sound and the filter move start here
  // without any call to the component.
  engine.Place(panel);
  EXPECT_EQ(Playing(manager->audioSources), 1);
  Seconds(1.05);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 1200);
  panel.SetActive(false);
  // The open sound lasts 0.1 s and is long over. The last map entry must name the close effect,
  // which a bare count of playing sources would not tell.
  EXPECT_EQ(manager->SourceEffectMap().back().second, sounds.uiCloseSound.get());
  Seconds(1.05);
  EXPECT_FLOAT_EQ(Param("UiFilter"), 22000);
}

TEST_F(SoundsTest, ShowAndHideSounds) {
  SceneObject& o = scene->CreateObject("Popup");
  auto& c = o.AddComponent<OnEnableDisableSoundPlay>();
  c.onEnableSound = Effect();
  engine.Place(o);
  EXPECT_EQ(Playing(manager->audioSources), 1);
  // The show sound plays on one of the manager's sources and not on the popup, so hiding the popup
  // does not cut it short and the count stays at 1.
  o.SetActive(false);  // no hide sound set: nothing more
  EXPECT_EQ(Playing(manager->audioSources), 1);
}

TEST_F(SoundsTest, AnimationEventsPlayFlatOrAtTheObject) {
  SceneObject& o = Make("Customer");
  o.GetTransform().SetPosition({4, 0, 2});
  auto& c = o.AddComponent<AnimationSound>();
  c.Sfx3D(Effect());
  ASSERT_EQ(manager->audioSources3D.size(), 1u);
  EXPECT_EQ(manager->audioSources3D[0]->GetTransform().Position(), glm::vec3(4, 0, 2));
  c.PlaySoundEffect(Effect());
  // An event without an effect is ignored, whether flat or placed, so the flat pool keeps its
  // single source.
  c.Sfx(nullptr);
  c.PlaySoundEffect3D(nullptr);
  EXPECT_EQ(manager->audioSources.size(), 1u);
}

// The generated bank: every slot filled with its own, audible sound.
TEST_F(SoundsTest, GeneratedBankFillsEverySlotWithADistinctSound) {
  auto loaded = AudioAssets::LoadSounds();
  const Sounds& b = *loaded;
  // The list is written by hand, so a slot added to the bank is only checked once it is added here
  // too.
  const Sounds::Slot slots[] = {b.doorOpen, b.doorClose, b.smokePuff, b.cashSpawn, b.cashCount, b.cashInteract,
                                b.uiCount, b.startTraining, b.trainingSound, b.trainingSuccess, b.areaTakeCash,
                                b.customerServiceTimerStart, b.customerServiceTimerStop, b.somethingIsBroken,
                                b.startFixing, b.endFixing, b.unlockSound, b.enterOffice, b.enterShower};
  // Holds the full samples of each sound, so two slots with identical audio fall together and the
  // set ends up smaller than the list.
  std::set<std::vector<float>> distinct;
  for (const auto& slot : slots) {
    ASSERT_TRUE(slot) << "found nothing in " << AudioAssets::Directory();
    ASSERT_EQ(slot->clips.size(), 1u);
    const AudioClip& c = *slot->clips[0];
    EXPECT_EQ(c.Frequency(), 48000);
    float peak = 0;
    std::vector<float> samples;
    for (int64_t i = 0; i < c.Samples(); ++i) {
      samples.push_back(c.Sample(i, 0));
      peak = std::max(peak, std::fabs(samples.back()));
    }
    EXPECT_GT(peak, 0.5f) << c.Name();
    EXPECT_LT(peak, 0.99f) << c.Name();
    EXPECT_LT(std::fabs(c.Sample(c.Samples() - 1, 0)), 0.01f) << c.Name() << " ends with a click";
    distinct.insert(samples);
  }
  EXPECT_EQ(distinct.size(), std::size(slots));
  EXPECT_TRUE(b.trainingSound->looping);
}

// Warmup links on to Workout and the third section links back to Warmup, so the music can go
// round. Each section has 0.5 s of intro, 8 s of main part and 2 s of outro.
TEST_F(SoundsTest, GeneratedMusicLaysOutItsSectionsFromTheCues) {
  SceneObject& o = Make("Music");
  auto& system = o.AddComponent<DynamicMusicSystem>();
  ASSERT_TRUE(AudioAssets::LoadMusic(system));
  ASSERT_EQ(system.GetTrackCount(), 3);
  const music::Track& keys = system.tracks[2];
  ASSERT_EQ(keys.sections.size(), 3u);
  EXPECT_EQ(keys.sections[0].name, "Warmup");
  EXPECT_EQ(keys.sections[0].linkedSection, "Workout");
  EXPECT_EQ(keys.sections[2].linkedSection, "Warmup");
  for (const auto& s : keys.sections) {
    EXPECT_DOUBLE_EQ(s.introDuration, 0.5);
    EXPECT_DOUBLE_EQ(s.mainDuration, 8.0);
    EXPECT_DOUBLE_EQ(s.outroDuration, 2.0);
  }
  ASSERT_EQ(keys.transitions.size(), 1u);
  EXPECT_TRUE(keys.transitions[0].IsValid());
  EXPECT_DOUBLE_EQ(keys.transitions[0].introDuration, 1.0);
  system.StartPlaybackAllTracks("", "Stinger");
  Frames(1);
  EXPECT_EQ(system.CurrentPlayState, DynamicMusicSystem::PlayState::playing);
  EXPECT_TRUE(system.tracks[0].shouldPlayInCurrentState);
  // The flags change within the call itself, as no frame runs before they are read. Track 2 goes
  // on playing through the change while track 0 is marked to drop out.
  system.GoToState("Calm");
  EXPECT_FALSE(system.tracks[0].shouldPlayInCurrentState);  // the beat drops out in a calm gym
  EXPECT_TRUE(system.tracks[2].shouldPlayInCurrentState);
  EXPECT_TRUE(system.tracks[2].IsPlaying());
}

TEST_F(SoundsTest, TheRunsAudioObjectsStartTheMusicOnTheirOwn) {
  // With the fixture's manager still registered, the new one would remove itself as a duplicate.
  // The fixture's manager field and bank() keep pointing at the first manager, so this test goes
  // through made and The instead.
  AudioManager::Instance = nullptr;  // this test brings its own manager
  // Without a Parts argument the audio objects come with the filled bank and the music, both of
  // which the fixture leaves out.
  SceneObject& root = AudioAssets::CreateAudioObjects(*scene);
  engine.Place(root);
  auto* made = root.GetComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance, made);
  ASSERT_TRUE(The::Switcher);
  Seconds(0.6);
  auto* system = root.GetComponentInChildren<DynamicMusicSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::playing);
  // The state is stopping right after the call, not yet stopped, because the fade out still has to
  // run.
  The::Switcher->StopAndFadeOut();
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopping);
  EXPECT_TRUE(The::Sounds && The::Sounds->unlockSound);
}

}  // namespace
