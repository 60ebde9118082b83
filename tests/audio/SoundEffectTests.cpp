// Sound effects through the audio manager's pools: limits, clip choice, levels, placement.
#include <set>

#include "audio/SoundGroup.h"
#include "audio/SoundFixture.h"

namespace {

using Limit = SoundEffect::ConcurrentLimit;

// Plays SoundEffect objects through the AudioManager and checks which sources end up in its pools,
// with what settings and for how long. Flat plays land in audioSources and placed ones in
// audioSources3D, so the tests count or inspect those two vectors. Effects come from the fixture's
// Effect(), whose clips hold one constant sample value, and Render, Seconds and Frames move time
// on between steps. Plays with no such call between them happen at the same moment, which is how
// the tests get several copies sounding at once.
class SoundEffectTest : public SoundFixture {};

class UnlimitedTest : public SoundFixture, public ::testing::WithParamInterface<Limit> {};
// Both counts are needed. A refused play would put nullptr in the set, where it counts as one
// member, so four sources and one refusal would still make 5; only the count of playing sources
// rules that out. A source taken back under RestartOldest would show as a repeated pointer.
TEST_P(UnlimitedTest, NoLimitWhenTheMaximumIsZero) {
  auto e = Effect();
  e->concurrentLimit = GetParam();
  e->maxConcurrentSounds = 0;
  std::set<AudioSource*> used;
  for (int i = 0; i < 5; ++i) used.insert(e->Play());
  EXPECT_EQ(used.size(), 5u);
  EXPECT_EQ(Playing(manager->audioSources), 5);
}
INSTANTIATE_TEST_SUITE_P(Rules, UnlimitedTest, ::testing::Values(Limit::None, Limit::DontPlay, Limit::RestartOldest));

// The 48000-frame clip lasts one second, so at 0.2 s the limit refuses the second copy although
// the 0.1 s delay has long passed. That refusal opens a new window until 0.3 s, which is why
// stopping the first copy does not make room at once.
TEST_F(SoundEffectTest, DontPlayRefusesASecondCopyAndTheRefusalStillStartsTheDelay) {
  auto e = Effect(1, 48000);
  e->concurrentLimit = Limit::DontPlay;
  e->minDelay = 0.1f;
  AudioSource* first = e->Play();
  ASSERT_NE(first, nullptr);
  Seconds(0.2);
  EXPECT_EQ(e->Play(), nullptr);  // the first copy still sounds
  first->Stop();
  EXPECT_EQ(e->Play(), nullptr);  // within the window the refusal opened
  Seconds(0.1);
  EXPECT_NE(e->Play(), nullptr);
}

// Placed plays differ from flat ones here: when the limit refuses Play3D, lastPlayTime is not
// written, so a refusal does not push back the next allowed play.
TEST_F(SoundEffectTest, RefusedPlacedPlayLeavesTheDelayWindowAlone) {
  auto e = Effect(1, 48000);
  e->concurrentLimit = Limit::DontPlay;
  e->minDelay = 0.1f;
  e->Play3D({0, 0, 0});
  // Waiting past minDelay makes the limit, not the delay, the reason for the second refusal.
  Seconds(0.2);
  const double before = e->lastPlayTime;
  e->Play3D({0, 0, 0});
  EXPECT_EQ(e->lastPlayTime, before);
  EXPECT_EQ(Playing(manager->audioSources3D), 1);
}

// When the third play comes, the first copy is 1100 samples in and the second 100, so the first is
// taken back. The returned source must carry the clip, pitch and volume of the new call, with
// nothing left over from the old one.
TEST_F(SoundEffectTest, RestartOldestTakesBackTheCopyFurthestIntoItsClip) {
  auto e = Effect(2, 48000);
  e->concurrentLimit = Limit::RestartOldest;
  e->maxConcurrentSounds = 2;
  AudioSource* first = e->Play(0, 1);
  Render(1000);
  AudioSource* second = e->Play(0, 1);
  Render(100);
  e->pitch = 1.5f;
  AudioSource* third = e->Play(1, 0.5f);
  EXPECT_EQ(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(third->Clip(), e->clips[1]);
  EXPECT_FLOAT_EQ(third->Pitch(), 1.5f);
  EXPECT_FLOAT_EQ(third->Volume(), 0.5f);
  Render(10);
  // Ten output frames at pitch 1.5 use up 15 clip samples. Without the rewind the position would
  // be above 1100.
  EXPECT_EQ(third->TimeSamples(), 15);  // restarted, at the new pitch
  EXPECT_EQ(manager->audioSources.size(), 2u);
}

// Plays in quick succession walk through the clips in order and then stay on the last index
// instead of wrapping round. A pause of 1.1 s without a play sends the next one back to index 0.
TEST_F(SoundEffectTest, SequentialSelectionRestsOnTheLastClipUntilAnIdleGap) {
  auto e = Effect(3);
  e->mode = SoundEffect::Mode::SequentialAutoReset;
  e->maxConcurrentSounds = 0;
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    e->Play();
    order.push_back(e->lastIndex);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 2, 2}));
  Seconds(1.1);
  e->Play();
  EXPECT_EQ(e->lastIndex, 0);
}

// With a single clip the rule against repeats cannot be kept, so that clip simply plays again each
// time. With three clips, a choice that ignored the last index would get through 40 draws only
// about once in seven million runs.
TEST_F(SoundEffectTest, RandomNonLastNeverRepeatsAndCopesWithOneClip) {
  auto one = Effect(1);
  one->mode = SoundEffect::Mode::RandomNonLast;
  one->maxConcurrentSounds = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one->Play()->Clip(), one->clips[0]);
  auto three = Effect(3);
  three->mode = SoundEffect::Mode::RandomNonLast;
  three->maxConcurrentSounds = 0;
  // No clip has index -1, so the first comparison passes whichever clip is drawn.
  int last = -1;
  for (int i = 0; i < 40; ++i) {
    three->Play();
    EXPECT_NE(three->lastIndex, last);
    last = three->lastIndex;
  }
}

// Play3D leaves the source's loop flag off whatever the effect says, so a 1000-frame clip is over
// after 1200 frames and its source is idle again.
TEST_F(SoundEffectTest, PlacedEffectPlaysOnceEvenWhenSetToLoop) {
  auto e = Effect(1, 1000);
  e->looping = true;
  e->Play3D({3, 0, 4});
  ASSERT_EQ(manager->audioSources3D.size(), 1u);
  AudioSource* s = manager->audioSources3D[0];
  EXPECT_FALSE(s->Loop());
  EXPECT_EQ(s->Object().Name(), "Source");
  EXPECT_EQ(s->GetTransform().Position(), glm::vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(s->SpatialBlend(), 1);
  Render(1200);
  EXPECT_FALSE(s->IsPlaying());
}

// A placed effect at its limit takes back its copy furthest into its clip and moves it to the new
// place: the pool of placed sources does not grow.
TEST_F(SoundEffectTest, PlacedRestartOldestMovesTheFurthestCopyToTheNewPlace) {
  auto e = Effect(1, 48000);
  e->concurrentLimit = Limit::RestartOldest;
  e->maxConcurrentSounds = 2;
  e->Play3D({1, 0, 0});
  Render(1000);
  e->Play3D({2, 0, 0});
  Render(100);
  ASSERT_EQ(manager->audioSources3D.size(), 2u);
  AudioSource* first = manager->audioSources3D[0];
  AudioSource* second = manager->audioSources3D[1];
  // The first copy is now 1100 samples in and the second 100, so the first one moves. The second
  // must keep its place and play on, from 100 to 110 over the last ten frames.
  e->Play3D({3, 0, 0});
  EXPECT_EQ(manager->audioSources3D.size(), 2u);
  EXPECT_EQ(first->GetTransform().Position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(second->GetTransform().Position(), glm::vec3(2, 0, 0));
  Render(10);
  EXPECT_EQ(first->TimeSamples(), 10);  // from the start again
  EXPECT_EQ(second->TimeSamples(), 110);
  EXPECT_EQ(Playing(manager->audioSources3D), 2);
}

// An effect with no soundSettings3D gets the fixed placement values checked here; one that has
// them gets its own distances, spread and curve.
TEST_F(SoundEffectTest, PlacementWithoutSettingsAndWithThem) {
  auto e = Effect();
  e->mixerAttach = MixerGroupId::Sounds;
  e->Play3D({0, 0, 0});
  AudioSource* plain = manager->audioSources3D[0];
  EXPECT_EQ(plain->Rolloff(), RolloffMode::Linear);
  EXPECT_EQ(plain->MinDistance(), 1);
  EXPECT_EQ(plain->MaxDistance(), 500);
  EXPECT_EQ(plain->Spread(), 180);
  EXPECT_EQ(plain->DopplerLevel(), 1);
  EXPECT_EQ(plain->OutputGroup(), MixerGroupId::Sounds);

  auto f = Effect();
  f->soundSettings3D = std::make_shared<SoundSettings3D>();
  f->soundSettings3D->useCustomVolumeCurves = true;
  f->soundSettings3D->spread = 30;
  f->soundSettings3D->maxDistance = 40;
  f->Play3D({0, 0, 0});
  // No time has passed, so the plain copy still holds its source and the second effect gets a new
  // one at index 1.
  AudioSource* set = manager->audioSources3D[1];
  EXPECT_EQ(set->Rolloff(), RolloffMode::Custom);
  EXPECT_EQ(set->Spread(), 30);
  EXPECT_EQ(set->MaxDistance(), 40);
  ASSERT_NE(set->CustomRolloffCurve(), nullptr);
  EXPECT_FLOAT_EQ(set->CustomRolloffCurve()->Evaluate(0.5f), 0.5f);
}

TEST_F(SoundEffectTest, PoolsGrowToTheMostAtOnceAndReuseIdleSources) {
  auto e = Effect(1, 1000);
  e->maxConcurrentSounds = 0;
  for (int i = 0; i < 3; ++i) e->Play();
  EXPECT_EQ(manager->audioSources.size(), 3u);
  // All three 1000-frame clips end within these 1100 frames, so the next two plays find idle
  // sources. The effect map also stays at 3 after five plays: it has an entry for each source, not
  // for each play.
  Render(1100);
  e->Play();
  e->Play();
  EXPECT_EQ(manager->audioSources.size(), 3u);
  EXPECT_EQ(manager->SourceEffectMap().size(), 3u);
  ASSERT_TRUE(manager->sourcesGO);
  EXPECT_EQ(manager->sourcesGO->Name(), "AUDIO_SOURCES");
}

TEST_F(SoundEffectTest, WhatIsHeardIsTheClipAtTheEffectsLevel) {
  auto e = Effect(1, 100);
  e->volume = 0.5f;
  e->Play(0.5f);
  auto out = Render(50);
  // The clip's samples are 0.1, and the effect's volume and the call's volume multiply: 0.1 * 0.5
  // * 0.5 = 0.025 in both channels.
  EXPECT_FLOAT_EQ(Left(out, 10), 0.1f * 0.25f);
  EXPECT_FLOAT_EQ(Right(out, 10), 0.1f * 0.25f);
  Render(100);
  e->muted = true;
  AudioSource* s = e->Play();
  EXPECT_EQ(s->Volume(), 0.0f);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(SoundEffectTest, SoundOffSilencesOnlyLaterPlaysAndLimitsStillCount) {
  auto e = Effect(1, 48000);
  e->concurrentLimit = Limit::DontPlay;
  e->maxConcurrentSounds = 2;
  AudioSource* before = e->Play();
  // The switch is thrown on a temporary bank, yet later plays obey it, because the level is kept
  // by the manager and not by the bank.
  Sounds().SoundStateRefresh(false);
  AudioSource* after = e->Play();
  EXPECT_FLOAT_EQ(before->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(after->Volume(), 0.0f);
  EXPECT_TRUE(after->IsPlaying());
  EXPECT_EQ(e->Play(), nullptr);  // the silent copy still takes its place
  EXPECT_EQ(manager->GetSoundVolume(), 0.0f);
}

TEST_F(SoundEffectTest, PitchIsClampedOrDrawnFromItsRange) {
  auto e = Effect();
  e->maxConcurrentSounds = 0;
  e->pitch = 7;
  EXPECT_FLOAT_EQ(e->Play()->Pitch(), 3.0f);
  // The effect's pitch is still 7 here; once pitchRange is on, that value is ignored and each play
  // draws from the slider.
  e->pitchRange = true;
  e->pitchSlider = {0.8f, 1.2f};
  for (int i = 0; i < 20; ++i) {
    const float p = e->Play()->Pitch();
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.2f);
  }
}

TEST_F(SoundEffectTest, DelayedPlayStartsWithinItsRange) {
  auto e = Effect(1, 48000);
  e->playDelayed = true;
  e->playDelayedSlider = {0.1f, 0.2f};
  e->Play();
  // At 48000 frames a second the range of 0.1 to 0.2 s is frames 4800 to 9600, so 12000 frames are
  // enough to contain the start.
  const int first = FirstNonZero(Render(12000));
  EXPECT_GE(first, 4800);
  EXPECT_LE(first, 9600);
}

// StopAll has to reach this effect's copies in both the flat and the placed pool, while another
// effect sharing the flat pool plays on.
TEST_F(SoundEffectTest, StopAllStopsOnlyThisEffectsSources) {
  auto a = Effect(1, 48000), b = Effect(1, 48000);
  a->maxConcurrentSounds = 0;
  AudioSource* a1 = a->Play();
  a->Play3D({0, 0, 0});
  AudioSource* b1 = b->Play();
  a->StopAll();
  EXPECT_FALSE(a1->IsPlaying());
  EXPECT_FALSE(manager->audioSources3D[0]->IsPlaying());
  EXPECT_TRUE(b1->IsPlaying());
}

// An effect without clips must return before it asks for a source; otherwise the pools would grow
// for nothing.
TEST_F(SoundEffectTest, EffectsWithoutClipsPlayNothing) {
  SoundEffect empty;
  EXPECT_EQ(empty.Play(), nullptr);
  empty.Play3D({0, 0, 0});
  EXPECT_TRUE(manager->audioSources.empty());
  EXPECT_TRUE(manager->audioSources3D.empty());
}

TEST_F(SoundEffectTest, GroupPlaysEveryPresentEffectAtItsLevel) {
  SoundGroup g;
  g.volume = 0.5f;
  // The null entry must be skipped without ending the loop, so the effect after it still plays.
  g.soundEffects = {Effect(), nullptr, Effect()};
  g.Play();
  EXPECT_EQ(Playing(manager->audioSources), 2);
  for (auto* s : manager->audioSources) EXPECT_FLOAT_EQ(s->Volume(), 0.5f);
  g.Play3D({1, 2, 3});
  EXPECT_EQ(Playing(manager->audioSources3D), 2);
}

// The source sits directly on the shared sourcesGO object, and taking it leaves the flat pool
// empty.
TEST_F(SoundEffectTest, TimedPoolIsItsOwnPool) {
  auto e = Effect();
  AudioSource* s = manager->GetFreeTimeAudioSource(*e);
  EXPECT_EQ(manager->timeAudioSources.size(), 1u);
  EXPECT_TRUE(manager->audioSources.empty());
  EXPECT_EQ(&s->Object(), manager->sourcesGO.Get());
}

// An effect that has played nothing yields nullptr. Later a is 510 samples in and b only 10, so a
// is the oldest.
TEST_F(SoundEffectTest, OldestSourcePrefersAnIdleEntryThenTheFurthestIn) {
  auto e = Effect(1, 48000);
  e->maxConcurrentSounds = 0;
  EXPECT_EQ(manager->GetOldestSource(*e), nullptr);
  AudioSource* a = e->Play();
  Render(500);
  AudioSource* b = e->Play();
  Render(10);
  EXPECT_EQ(manager->GetOldestSource(*e), a);
  a->Stop();
  EXPECT_EQ(manager->GetOldestSource(*e), a);  // idle: returned at once
  (void)b;
}

// The extra manager and its object are gone after one frame. The one source being reused
// afterwards shows that the original pools were kept.
TEST_F(SoundEffectTest, ASecondManagerRemovesItselfAndThePoolsStay) {
  auto e = Effect();
  e->Play();
  SceneObject& other = scene->CreateObject("AudioManager2");
  other.AddComponent<AudioManager>();
  engine.Place(other);
  Frames(1);
  EXPECT_EQ(AudioManager::Instance, manager);
  EXPECT_EQ(scene->Find("AudioManager2"), nullptr);
  Render(5000);  // the first copy has ended: its source is free again
  e->Play();
  EXPECT_EQ(manager->audioSources.size(), 1u);
}

TEST_F(SoundEffectTest, ManagerSurvivesASceneChangeAndPublishesTheBank) {
  EXPECT_EQ(The::Sounds, manager->sfx);
  // The new scene is built empty, so a manager found after the load must have been carried over
  // from the old scene.
  engine.RegisterScene("Next", [](Scene&) {});
  engine.LoadSceneNow("Next");
  Frames(1);
  EXPECT_EQ(AudioManager::Instance, manager);
  EXPECT_NE(engine.FindObjectOfType<AudioManager>(), nullptr);
}

TEST_F(SoundEffectTest, ChangeMusicFadesOutSwapsInRealTimeAndFadesBackIn) {
  SceneObject& m = Make("Music");
  AudioSource& music = m.AddComponent<AudioSource>();
  auto first = Constant(48000), second = Constant(48000);
  music.SetClip(first);
  manager->music = &music;
  manager->ChangeMusic(1.0f, 0.5f, first);  // already playing that clip: nothing
  EXPECT_EQ(manager->musicFadeVolume, 1.0f);
  Time::SetTimeScale(0.5f);  // the swap waits in real time
  // Counted from this call, the fade out is done by 0.5 s, the old clip is still set at 0.9 s and
  // the new one is in by 1.1 s. At half time scale a scaled wait of the same length would take
  // twice as long and miss that last check.
  manager->ChangeMusic(1.0f, 0.25f, second);
  Seconds(0.5);
  EXPECT_NEAR(manager->musicFadeVolume, 0.0f, 1e-6);
  Seconds(0.4);
  EXPECT_EQ(music.Clip(), first);
  Seconds(0.2);
  EXPECT_EQ(music.Clip(), second);
  EXPECT_TRUE(music.IsPlaying());
  Seconds(1.0);
  EXPECT_FLOAT_EQ(manager->musicFadeVolume, 1.0f);
  manager->musicVolume = 0.5f;
  EXPECT_FLOAT_EQ(manager->FinalMusicVolume(), 0.5f);
  EXPECT_FALSE(manager->IsMusicMuted());
  // The time scale is set through a static call, so it is put back before the test ends.
  Time::SetTimeScale(1);
}

}  // namespace
