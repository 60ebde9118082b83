// The sectioned music as it is heard: every switch, lead-in, tail and stinger checked to the sample
// on the audio clock, with a clip whose regions each hold their own constant level.
#include <memory>

#include "audio/DynamicMusicSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioRenderer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace {

using music::Section;
using music::Transition;

constexpr int kRate = 48000;
// Region levels of the test clip.
constexpr float kAIntro = 0.01f, kAMain = 0.25f, kAOutro = 0.002f;
constexpr float kBIntro = 0.03f, kBMain = 0.5f, kBOutro = 0.004f;
constexpr float kTIntro = 0.07f, kTOutro = 0.0625f;

struct Region {
  int from, to;
  float level;
};
// A: 0.1 s lead-in, 4 s main, 0.2 s tail. B: 1.5 s lead-in, 4 s main, 0.2 s tail. T: 0.3 s + 0.2 s.
const Section kA{"A", 0, 4800, 196800, 206400, 0, 0, 0, ""};
const Section kB{"B", 220000, 292000, 484000, 493600, 0, 0, 0, ""};
const Transition kT{"T", 500000, 514400, 524000};

std::shared_ptr<AudioClip> LayoutClip() {
  std::vector<float> d(530000, 0.0f);
  const Region regions[] = {{0, 4800, kAIntro},           {4800, 196800, kAMain},  {196800, 206400, kAOutro},
                            {220000, 292000, kBIntro},    {292000, 484000, kBMain}, {484000, 493600, kBOutro},
                            {500000, 514400, kTIntro},    {514400, 524000, kTOutro}};
  for (auto& r : regions)
    for (int i = r.from; i < r.to; ++i) d[size_t(i)] = r.level;
  return AudioClip::FromSamples("layout", 1, kRate, std::move(d));
}

class MusicTest : public EngineFixture {
 protected:
  MusicTest() {
    AudioSettings s;
    s.headless = true;
    s.capture = true;
    audio = std::make_unique<AudioEngine>(engine, s);
    clip = LayoutClip();
    SceneObject& o = Make("Music");
    system = &o.AddComponent<DynamicMusicSystem>();
    system->tracks.reserve(8);  // tests hold references to tracks
  }
  ~MusicTest() override { audio.reset(); }

  music::Track& AddTrack(std::vector<std::string> stateIDs = {}) {
    SceneObject& holder = Make("Track" + std::to_string(system->tracks.size()));
    music::Track t;
    for (auto& ref : t.sources) {
      AudioSource& s = holder.AddComponent<AudioSource>();
      s.SetClip(clip);
      ref = &s;
    }
    t.clip = clip;
    t.sections = {kA, kB};
    t.transitions = {kT};
    for (auto& s : t.sections) s.CalculateDurations(kRate);
    for (auto& tr : t.transitions) tr.CalculateDurations(kRate);
    t.stateIDs = std::move(stateIDs);
    system->tracks.push_back(std::move(t));
    return system->tracks.back();
  }
  int64_t Now() const { return audio->ClockFrames(); }
  float Heard(int64_t frame) const { return audio->Captured()[size_t(frame) * 2]; }
  // Runs the frames until the clock has passed the frame.
  void RunTo(int64_t frame) {
    while (Now() <= frame + 1) Frames(1);
  }
  void ExpectLevel(int64_t frame, float level) {
    RunTo(frame);
    EXPECT_FLOAT_EQ(Heard(frame), level) << "at frame " << frame;
  }

  std::unique_ptr<AudioEngine> audio;
  std::shared_ptr<AudioClip> clip;
  DynamicMusicSystem* system = nullptr;
};

TEST_F(MusicTest, TrackWithoutSectionsLoopsItsWholeClip) {
  music::Track& t = AddTrack();
  t.sections.clear();
  system->StartPlaybackAllTracks();
  Seconds(12);  // longer than the clip
  EXPECT_TRUE(t.sources[0]->IsPlaying());
  EXPECT_TRUE(t.sources[0]->Loop());
  EXPECT_FALSE(t.sources[1]->IsPlaying());
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::playing);
}

TEST_F(MusicTest, SectionRepeatsWithItsLeadInOverTheEndAndItsTailOverTheStart) {
  AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  const int64_t s1 = t0 + 4800 + 192000;  // first switch point
  ExpectLevel(t0, kAIntro);
  ExpectLevel(t0 + 4799, kAIntro);
  ExpectLevel(t0 + 4800, kAMain);
  ExpectLevel(s1 - 4801, kAMain);
  ExpectLevel(s1 - 4800, kAMain + kAIntro);  // the next copy's lead-in
  ExpectLevel(s1 - 1, kAMain + kAIntro);
  ExpectLevel(s1, kAMain + kAOutro);  // the old copy's tail
  ExpectLevel(s1 + 9599, kAMain + kAOutro);
  ExpectLevel(s1 + 9600, kAMain);
  const int64_t s2 = s1 + 192000;
  ExpectLevel(s2 - 4800, kAMain + kAIntro);  // and again: a lone section repeats forever
  ExpectLevel(s2, kAMain + kAOutro);
}

TEST_F(MusicTest, RequestedSectionStartsOnTheNextSwitch) {
  music::Track& t = AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->GoToSectionAllTracks("B");
  EXPECT_EQ(t.nextSection->name, "B");
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1 - 72001, kAMain);
  ExpectLevel(s1 - 72000, kAMain + kBIntro);  // B's long lead-in starts 1.5 s early
  ExpectLevel(s1 - 1, kAMain + kBIntro);
  ExpectLevel(s1, kBMain + kAOutro);
  ExpectLevel(s1 + 9600, kBMain);
  EXPECT_EQ(t.currentSection->name, "B");
  EXPECT_FALSE(t.HasQueuedSection());
}

TEST_F(MusicTest, TooLateForTheLeadInRepeatsTheCurrentSectionOnce) {
  music::Track& t = AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  const int64_t s1 = t0 + 4800 + 192000;
  RunTo(s1 - 62400);  // 1.3 s before the switch: B's 1.5 s lead-in cannot make it
  system->QueueSectionAllTracks("B");
  ExpectLevel(s1 - 4800, kAMain + kAIntro);
  ExpectLevel(s1, kAMain + kAOutro);
  EXPECT_EQ(t.currentSection->name, "A");
  EXPECT_TRUE(t.HasQueuedSection());  // the request waits for the following switch
  const int64_t s2 = s1 + 192000;
  ExpectLevel(s2 - 72000, kAMain + kBIntro);
  ExpectLevel(s2, kBMain + kAOutro);
  EXPECT_EQ(t.currentSection->name, "B");
}

TEST_F(MusicTest, LinkedSectionFollowsByDefault) {
  music::Track& t = AddTrack();
  t.sections[0].linkedSection = "B";
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks();
  EXPECT_EQ(t.nextSection->name, "B");
  ExpectLevel(t0 + 4800 + 192000, kBMain + kAOutro);
}

TEST_F(MusicTest, StingerWithALongerLeadInStartsFirst) {
  music::Track& t = AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A", "T");
  // The stinger's 0.3 s lead-in starts now; A's 0.1 s lead-in joins 0.2 s later.
  ExpectLevel(t0, kTIntro);
  ExpectLevel(t0 + 9599, kTIntro);
  ExpectLevel(t0 + 9600, kTIntro + kAIntro);
  const int64_t start = t0 + 14400;
  ExpectLevel(start, kTOutro + kAMain);
  ExpectLevel(start + 9599, kTOutro + kAMain);
  ExpectLevel(start + 9600, kAMain);  // the stinger ends at the switch plus its tail
  EXPECT_EQ(t.nextTransition, nullptr);
  EXPECT_NEAR(t.scheduledSectionSwitchTime, double(start + 192000) / kRate, 1e-9);
}

TEST_F(MusicTest, StingerOverASwitchLinesUpItsEndWithTheSwitch) {
  AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->GoToSectionAllTracks("B", "T");
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1 - 14401, kAMain + kBIntro);
  ExpectLevel(s1 - 14400, kAMain + kBIntro + kTIntro);
  ExpectLevel(s1, kBMain + kAOutro + kTOutro);
  ExpectLevel(s1 + 9600, kBMain);
}

TEST_F(MusicTest, QueuedNextAndPreviousWrapAround) {
  music::Track& t = AddTrack();
  system->StartPlaybackAllTracks("B");
  t.QueueSectionNext();
  EXPECT_EQ(t.queuedSections.back()->name, "A");
  t.ClearSectionQueue();
  t.QueueSectionPrevious();
  EXPECT_EQ(t.queuedSections.back()->name, "A");
  system->ClearSectionQueueAllTracks();
  system->QueueSectionAllTracks("A");
  system->QueueSectionAllTracks("Nowhere");  // unknown names are not queued
  EXPECT_EQ(t.queuedSections.size(), 1u);
}

TEST_F(MusicTest, StateOutsideATracksIdsFadesItToSilenceInTime) {
  music::Track& beat = AddTrack({"busy"});
  music::Track& keys = AddTrack();
  system->states = {{"Calm", "calm"}, {"Busy", "busy"}};
  system->GoToState("Busy");
  system->StartPlaybackAllTracks("A");
  Seconds(1);
  system->GoToState("Calm");
  EXPECT_FALSE(beat.shouldPlayInCurrentState);
  Seconds(2.5);
  EXPECT_NEAR(beat.volume, 0.5f, 0.02f);
  Seconds(2.6);
  EXPECT_EQ(beat.volume, 0.0f);
  EXPECT_EQ(keys.volume, 1.0f);
  EXPECT_TRUE(beat.IsPlaying());
  EXPECT_TRUE(beat.IsSilent());
  EXPECT_EQ(beat.sources[0]->TimeSamples(), keys.sources[0]->TimeSamples());
  system->GoToState("Busy");
  Seconds(5.1);
  EXPECT_EQ(beat.volume, 1.0f);
}

TEST_F(MusicTest, StateSwitchWithoutFadeWaitsForTheNextSection) {
  music::Track& t = AddTrack({"busy"});
  t.fadeOnStateSwitch = false;
  system->states = {{"Busy", "busy"}, {"Calm", "calm"}};
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->GoToState("Calm");
  ExpectLevel(t0 + 96000, kAMain);  // still heard in this section
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1, kAOutro);  // the next copy starts silent
}

TEST_F(MusicTest, StopWithFadeReachesStoppedWhenAllTracksAreSilent) {
  AddTrack();
  AddTrack();
  system->StartPlaybackAllTracks("A");
  Seconds(1);
  system->StopPlaybackAllTracks();
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopping);
  system->StartPlaybackAllTracks("B");  // ignored while stopping
  EXPECT_EQ(system->tracks[0].currentSection->name, "A");
  Seconds(4.9);
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopping);
  Seconds(0.2);
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopped);
  EXPECT_FALSE(system->tracks[0].IsPlaying());
}

TEST_F(MusicTest, StopWithoutFadeEndsAfterTheCurrentSection) {
  music::Track& t = AddTrack();
  t.fadeOnStop = false;
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->StopPlaybackAllTracks();
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1 - 100, kAMain);  // no lead-in of a next copy
  ExpectLevel(s1, kAOutro);
  ExpectLevel(s1 + 9600, 0.0f);
  Frames(2);
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopped);
}

TEST_F(MusicTest, StartWhilePlayingDoesNothingAndImmediateStopSilences) {
  music::Track& t = AddTrack();
  system->StartPlaybackAllTracks("A");
  Seconds(0.5);
  system->StartPlaybackAllTracks("B");
  EXPECT_EQ(t.currentSection->name, "A");
  system->StopPlaybackAllTracksImmediate();
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopped);
  const int64_t at = Now();
  Frames(2);
  EXPECT_EQ(Heard(at + 100), 0.0f);
}

TEST_F(MusicTest, FadeOnStartRisesFromSilenceAndSourcesGetTheSquare) {
  music::Track& t = AddTrack();
  t.fadeOnStart = true;
  t.startFadeDuration = 2;
  system->StartPlaybackAllTracks("A");
  EXPECT_EQ(t.volume, 0.0f);
  Seconds(1);
  EXPECT_NEAR(t.volume, 0.5f, 0.01f);
  EXPECT_NEAR(t.sources[0]->Volume(), t.volume * t.volume, 1e-6);
}

TEST_F(MusicTest, MutedTrackMutesEverySourceAndLookupsAnswerNoneOutOfRange) {
  music::Track& t = AddTrack();
  t.SetMuted(true);
  for (auto& s : t.sources) EXPECT_TRUE(s->Mute());
  EXPECT_EQ(system->GetTrack(1), nullptr);
  EXPECT_EQ(system->GetTrack(-1), nullptr);
  EXPECT_EQ(t.FindSection(size_t(2)), nullptr);
  EXPECT_EQ(t.FindTransition("nope"), nullptr);
  system->outputAudioMixerGroup = MixerGroupId::Music;
  system->UpdateOutputAudioMixerGroupAllTracks();
  EXPECT_EQ(t.sources[2]->OutputGroup(), MixerGroupId::Music);
}

TEST_F(MusicTest, PlayOnAwakeStartsAfterItsDelay) {
  SceneObject& o = scene->CreateObject("Awake");
  auto& s = o.AddComponent<DynamicMusicSystem>();
  s.playOnAwake = true;
  s.playOnAwakeDelay = 0.5f;
  std::swap(s.tracks, system->tracks);
  AddTrack();
  std::swap(s.tracks, system->tracks);
  engine.Place(o);
  Seconds(0.4);
  EXPECT_EQ(s.CurrentPlayState, DynamicMusicSystem::PlayState::stopped);
  Seconds(0.2);
  EXPECT_EQ(s.CurrentPlayState, DynamicMusicSystem::PlayState::playing);
}

// A device mixes on its own thread and may finish a block between any two readings of the clock;
// the layers of one start still begin on the same sample.
TEST_F(MusicTest, AllLayersOfAStartBeginOnTheSameSample) {
  for (int i = 0; i < 3; ++i) AddTrack();
  const int64_t t0 = Now();
  audio->SetClockProbe([this] { audio->RenderFrames(AudioRenderer::kBlock); });
  system->StartPlaybackAllTracks("A");
  audio->SetClockProbe(nullptr);
  for (const music::Track& t : system->tracks)
    EXPECT_EQ(t.scheduledSectionSwitchTime, system->tracks[0].scheduledSectionSwitchTime);
  RunTo(t0 + 3 * AudioRenderer::kBlock + 4800);
  int64_t first = t0;
  while (Heard(first) == 0.0f) ++first;
  EXPECT_FLOAT_EQ(Heard(first), 3 * kAIntro) << "the layers came in one by one from frame " << first;
  EXPECT_FLOAT_EQ(Heard(first + 4799), 3 * kAIntro);
  EXPECT_FLOAT_EQ(Heard(first + 4800), 3 * kAMain);
}

// A stinger asked for with a section whose lead-in no longer fits before the switch waits with that
// section for the following switch: neither is heard early, and the current section repeats.
TEST_F(MusicTest, StingerWithASectionTooLateForTheSwitchPlaysAtTheFollowingOne) {
  music::Track& t = AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  const int64_t s1 = t0 + 4800 + 192000;
  RunTo(s1 - 62400);  // 1.3 s before the switch: B's 1.5 s lead-in cannot make it
  system->GoToSectionAllTracks("B", "T");
  ExpectLevel(s1 - 14400, kAMain);  // no stinger lead-in
  ExpectLevel(s1 - 4800, kAMain + kAIntro);
  ExpectLevel(s1, kAMain + kAOutro);  // and no stinger tail
  EXPECT_EQ(t.currentSection->name, "A");
  ASSERT_NE(t.nextTransition, nullptr);
  EXPECT_EQ(t.nextTransition->name, "T");
  const int64_t s2 = s1 + 192000;
  ExpectLevel(s2 - 72000, kAMain + kBIntro);
  ExpectLevel(s2 - 14401, kAMain + kBIntro);
  ExpectLevel(s2 - 14400, kAMain + kBIntro + kTIntro);
  ExpectLevel(s2, kBMain + kAOutro + kTOutro);
  ExpectLevel(s2 + 9600, kBMain);
  EXPECT_EQ(t.nextTransition, nullptr);
}

// Without a stop fade, a stop asked for with sections queued plays the queue out and ends after
// its last section.
TEST_F(MusicTest, StopWithoutFadeAfterAQueuePlaysTheQueuedSectionThenEnds) {
  music::Track& t = AddTrack();
  t.fadeOnStop = false;
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->QueueSectionAllTracks("B");
  system->StopPlaybackAllTracks();
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1 - 72000, kAMain + kBIntro);
  ExpectLevel(s1, kBMain + kAOutro);
  EXPECT_EQ(t.currentSection->name, "B");
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopping);
  const int64_t s2 = s1 + 192000;
  ExpectLevel(s2 - 72000, kBMain);  // no lead-in of another copy
  ExpectLevel(s2 - 1, kBMain);
  ExpectLevel(s2, kBOutro);
  ExpectLevel(s2 + 9600, 0.0f);
  Frames(2);
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::stopped);
}

// An unknown section name while playing drops the earlier request and the current section goes
// on; while stopped it starts the tracks without a section, which loop their whole clip.
TEST_F(MusicTest, GoToAnUnknownSectionDropsTheRequestOrLoopsTheWholeClip) {
  music::Track& t = AddTrack();
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks("A");
  RunTo(t0 + 48000);
  system->QueueSectionAllTracks("B");
  system->GoToSectionAllTracks("Nowhere");
  EXPECT_FALSE(t.HasQueuedSection());
  EXPECT_EQ(t.nextSection->name, "A");
  const int64_t s1 = t0 + 4800 + 192000;
  ExpectLevel(s1 - 72000, kAMain);  // B's lead-in never starts
  ExpectLevel(s1, kAMain + kAOutro);
  EXPECT_EQ(t.currentSection->name, "A");

  system->StopPlaybackAllTracksImmediate();
  system->GoToSectionAllTracks("Nowhere");
  EXPECT_EQ(system->CurrentPlayState, DynamicMusicSystem::PlayState::playing);
  EXPECT_EQ(t.currentSection, nullptr);
  EXPECT_TRUE(t.sources[0]->IsPlaying());
  EXPECT_TRUE(t.sources[0]->Loop());
  const int64_t at = Now();
  ExpectLevel(at + 10, kAIntro);  // the clip from its first sample
  EXPECT_FALSE(t.sources[1]->IsPlaying());
}

// A state name that is not in the list changes nothing; a current state that is not in the list is
// replaced by the first state when playback starts.
TEST_F(MusicTest, UnknownStatesChangeNothingAndAStrayStateGivesWayToTheFirst) {
  music::Track& beat = AddTrack({"busy"});
  music::Track& keys = AddTrack({"calm"});
  system->states = {{"Busy", "busy"}, {"Calm", "calm"}};
  system->GoToState("Busy");
  system->StartPlaybackAllTracks("A");
  Seconds(1);
  system->GoToState("Nowhere");
  EXPECT_EQ(system->currentState, &system->states[0]);
  Seconds(1);
  EXPECT_EQ(beat.volume, 1.0f);
  EXPECT_EQ(keys.volume, 0.0f);

  const music::State stray{"Stray", "stray"};
  system->StopPlaybackAllTracksImmediate();
  system->GoToState(&stray);
  EXPECT_FALSE(system->CurrentStateIsValid());
  system->StartPlaybackAllTracks("A");
  EXPECT_EQ(system->currentState, &system->states[0]);
  EXPECT_EQ(beat.volume, 1.0f);
  EXPECT_EQ(keys.volume, 0.0f);
}

}  // namespace

#include "audio/AudioAssets.h"

namespace {

// The generated piece end to end: it walks its linked sections, every switch is seamless (no
// silent gap anywhere) and the layers together never clip.
TEST_F(MusicTest, GeneratedPiecePlaysThroughItsSectionsWithoutGapsOrClipping) {
  audio->Mixer().SetFloat("MusicVolume", 0);
  audio->Mixer().SetFloat("MusicFilter", 22000);
  ASSERT_TRUE(AudioAssets::LoadMusic(*system));
  for (auto& t : system->tracks) t.fadeOnStart = false;
  const int64_t t0 = Now();
  system->StartPlaybackAllTracks();
  std::vector<std::string> visited;
  for (int f = 0; f < 60 * 62; ++f) {
    Frames(1);
    const std::string& name = system->tracks[0].currentSection->name;
    if (visited.empty() || visited.back() != name) visited.push_back(name);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Warmup", "Workout", "Cooldown", "Warmup", "Workout", "Cooldown",
                                               "Warmup", "Workout"}));
  const auto& heard = audio->Captured();
  const int64_t end = Now() - 4800;
  float peak = 0;
  double quietest = 1;
  for (int64_t w = t0 + 4800; w + 2400 < end; w += 2400) {  // 50 ms windows
    double sum = 0;
    for (int64_t i = w; i < w + 2400; ++i) {
      const float l = heard[size_t(i) * 2];
      sum += double(l) * l;
      peak = std::max(peak, std::fabs(l));
    }
    quietest = std::min(quietest, std::sqrt(sum / 2400));
  }
  EXPECT_GT(quietest, 0.003);  // about -50 dB: never a hole between sections
  EXPECT_LT(peak, 0.99f);
}

}  // namespace
