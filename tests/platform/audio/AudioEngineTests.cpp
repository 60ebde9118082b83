// The mixer as a listener hears it: what plays when, at what level, through which group.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioFixture.h"

namespace {

class AudioEngineTest : public AudioFixture {};

TEST_F(AudioEngineTest, PlayNowReproducesTheClipOnBothChannelsThenStops) {
  AudioSource& s = Source(Ramp(700));
  s.Play();
  EXPECT_TRUE(s.IsPlaying());  // before the audio thread has seen it
  auto out = Render(1024);
  for (int i = 0; i < 700; ++i) {
    ASSERT_FLOAT_EQ(Left(out, i), float(i + 1) / 1000.0f) << i;
    ASSERT_FLOAT_EQ(Right(out, i), float(i + 1) / 1000.0f) << i;
  }
  EXPECT_EQ(LastNonZero(out), 699);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 0);
}

TEST_F(AudioEngineTest, PositionAdvancesWithTheClockAndStopRewinds) {
  AudioSource& s = Source(Ramp(5000));
  s.Play();
  Render(1234);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 1234);
  EXPECT_NEAR(s.Time(), 1234.0 / kRate, 1e-9);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 0);
  auto out = Render(100);
  EXPECT_EQ(FirstNonZero(out), -1);
}

TEST_F(AudioEngineTest, CuedPositionIsWherePlayStarts) {
  AudioSource& s = Source(Ramp(1000));
  s.SetTimeSamples(300);
  EXPECT_EQ(s.TimeSamples(), 300);
  s.Play();
  auto out = Render(10);
  EXPECT_FLOAT_EQ(Left(out, 0), 301 / 1000.0f);
  s.Stop();
  s.Play();  // a stop forgets the cue
  out = Render(10);
  EXPECT_FLOAT_EQ(Left(out, 0), 1 / 1000.0f);
}

// A clip read from a 16-bit file mixes exactly as the same samples held as floats, and so does the
// same file streamed a chunk at a time (the music): resampled at an odd pitch (every frame between
// two samples), across many chunks, looped over its end; and two voices of one streamed clip, far
// apart in it as in a crossfade, hear what two voices of the whole clip hear.
TEST_F(AudioEngineTest, SixteenBitAndStreamedClipsMixAsTheirFloatTwins) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pumped_pcm16_" + std::to_string(::getpid()) + ".wav");
  auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const int frames = 30000;
  std::string data;
  std::vector<float> floats;
  for (int i = 0; i < frames; ++i) {
    const int16_t v = int16_t(std::lround(30000 * std::sin(i * 0.05) * std::cos(i * 0.0003)));
    data += u16(uint16_t(v)) + u16(uint16_t(-v));
    floats.push_back(float(v) / 32768.0f);
    floats.push_back(float(int16_t(-v)) / 32768.0f);
  }
  const std::string fmt = u16(1) + u16(2) + u32(kRate) + u32(kRate * 4) + u16(4) + u16(16);
  std::ofstream(path, std::ios::binary) << "RIFF" + u32(uint32_t(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" +
                                               "fmt " + u32(uint32_t(fmt.size())) + fmt + "data" +
                                               u32(uint32_t(data.size())) + data;
  auto file = AudioClip::Load(path.string());
  auto streamed = AudioClip::Stream(path.string());
  std::filesystem::remove(path);  // the open stream keeps reading it
  ASSERT_TRUE(file);
  ASSERT_NE(file->Pcm16(), nullptr);
  ASSERT_TRUE(streamed);
  ASSERT_TRUE(streamed->Streamed());
  EXPECT_EQ(streamed->Samples(), frames);
  EXPECT_EQ(streamed->Sample(12345, 1), file->Sample(12345, 1));
  auto twin = AudioClip::FromSamples("twin", 2, kRate, floats);
  std::vector<float> heard[3], pair[2];
  int k = 0;
  for (auto clip : {file, streamed, twin}) {
    AudioSource& s = Source(clip, "Source" + std::to_string(k));
    s.SetPitch(0.731f);
    s.SetLoop(true);
    s.Play();
    heard[k] = Render(45000);
    s.Stop();
    Render(10);
    ++k;
  }
  ASSERT_GT(Rms(heard[2], 0, 45000), 0.1);
  EXPECT_EQ(heard[0], heard[2]);
  EXPECT_EQ(heard[1], heard[2]);
  k = 0;
  for (auto clip : {streamed, twin}) {
    AudioSource& a = Source(clip, "Early" + std::to_string(k));
    AudioSource& b = Source(clip, "Late" + std::to_string(k));
    b.SetTimeSamples(21000);
    a.SetLoop(true);
    b.SetLoop(true);
    a.Play();
    b.Play();
    pair[k] = Render(20000);
    a.Stop();
    b.Stop();
    Render(10);
    ++k;
  }
  EXPECT_EQ(pair[0], pair[1]);
}

// Scheduled start and end land on the exact output frame, across block boundaries.
struct ScheduleCase {
  int64_t start, end;
  friend std::ostream& operator<<(std::ostream& o, const ScheduleCase& c) {
    return o << "frames " << c.start << " to " << c.end;
  }
};
class ScheduleTest : public AudioFixture, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleTest, StartsAndEndsOnTheSample) {
  const auto c = GetParam();
  AudioSource& s = Source(Constant(20000));
  s.PlayScheduled(double(c.start) / kRate);
  s.SetScheduledEndTime(double(c.end) / kRate);
  EXPECT_TRUE(s.IsPlaying());
  auto out = Render(4096);
  EXPECT_EQ(FirstNonZero(out), c.start);
  EXPECT_EQ(LastNonZero(out), c.end - 1);
  EXPECT_FALSE(s.IsPlaying());
}
INSTANTIATE_TEST_SUITE_P(Frames, ScheduleTest,
                         ::testing::Values(ScheduleCase{0, 1}, ScheduleCase{1, 511}, ScheduleCase{511, 513},
                                           ScheduleCase{512, 1024}, ScheduleCase{1000, 3333},
                                           ScheduleCase{2047, 2048}));

TEST_F(AudioEngineTest, PlayDelayedCountsFromTheClockNow) {
  Render(100);
  AudioSource& s = Source(Constant(1000));
  s.PlayDelayed(0.01);  // 480 frames
  auto out = Render(1000);
  EXPECT_EQ(FirstNonZero(out), 480);
}

TEST_F(AudioEngineTest, ScheduledSourceIsPlayingBeforeItSounds) {
  AudioSource& s = Source(Constant(100));
  s.PlayScheduled(1.0);
  Render(2000);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 0);
}

TEST_F(AudioEngineTest, LoopingWrapsSeamlessly) {
  AudioSource& s = Source(Ramp(100));
  s.SetLoop(true);
  s.Play();
  auto out = Render(1050);
  for (int i = 0; i < 1050; ++i) ASSERT_FLOAT_EQ(Left(out, i), float(i % 100 + 1) / 1000.0f) << i;
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioEngineTest, PitchAndClipRateResample) {
  AudioSource& fast = Source(Ramp(1000));
  fast.SetPitch(2);
  fast.Play();
  auto out = Render(400);
  for (int i = 0; i < 400; ++i) ASSERT_FLOAT_EQ(Left(out, i), float(2 * i + 1) / 1000.0f) << i;
  EXPECT_EQ(FirstNonZero(Render(200)), 0);
  EXPECT_EQ(LastNonZero(Render(600)), -1);  // 1000 clip frames at double speed: 500 output frames
  fast.Stop();

  // A 24 kHz clip at pitch 1 takes two output frames per clip frame, halfway values between.
  AudioSource& slow = Source(Ramp(100, 24000));
  slow.Play();
  out = Render(300);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.001f);
  EXPECT_FLOAT_EQ(Left(out, 1), 0.0015f);
  EXPECT_FLOAT_EQ(Left(out, 2), 0.002f);
  EXPECT_EQ(LastNonZero(out), 199);
}

TEST_F(AudioEngineTest, NegativePitchPlaysTheClipBackwards) {
  AudioSource& s = Source(Ramp(10));
  s.SetPitch(-1);
  s.Play();
  auto out = Render(20);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.010f);
  EXPECT_FLOAT_EQ(Left(out, 9), 0.001f);
  EXPECT_EQ(LastNonZero(out), 9);
}

TEST_F(AudioEngineTest, VolumeMuteAndStereoClips) {
  AudioSource& a = Source(Constant(1000, 0.5f), "A");
  a.SetVolume(0.5f);
  a.Play();
  auto out = Render(10);
  EXPECT_FLOAT_EQ(Left(out, 5), 0.25f);
  a.SetMute(true);
  Render(512);  // the level glides to the new value over one block
  EXPECT_EQ(FirstNonZero(Render(100)), -1);
  EXPECT_TRUE(a.IsPlaying());  // muted, still running
  a.Stop();

  auto stereo = AudioClip::FromSamples("st", 2, kRate, {0.1f, -0.2f, 0.3f, -0.4f});
  AudioSource& b = Source(stereo, "B");
  b.Play();
  out = Render(4);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.1f);
  EXPECT_FLOAT_EQ(Right(out, 0), -0.2f);
  EXPECT_FLOAT_EQ(Right(out, 1), -0.4f);
}

TEST_F(AudioEngineTest, OutputIsClippedToFullScale) {
  for (int i = 0; i < 3; ++i) Source(Constant(100, 0.6f), "S" + std::to_string(i)).Play();
  EXPECT_FLOAT_EQ(Left(Render(10), 0), 1.0f);
}

TEST_F(AudioEngineTest, GroupVolumeInDecibels) {
  AudioSource& s = Source(Constant(48000, 0.5f));
  s.SetOutputGroup(MixerGroupId::Music);
  s.Play();
  EXPECT_FLOAT_EQ(Left(Render(10), 0), 0.5f);
  ASSERT_TRUE(audio->Mixer().SetFloat("MusicVolume", -6.0206f));
  Render(512);
  EXPECT_NEAR(Left(Render(10), 0), 0.25f, 1e-4);
  audio->Mixer().SetFloat("MusicVolume", -80);
  Render(512);
  EXPECT_EQ(FirstNonZero(Render(100)), -1);
}

TEST_F(AudioEngineTest, UnknownParameterIsRefused) {
  EXPECT_FALSE(audio->Mixer().SetFloat("Reverb", 1));
  float v = 0;
  EXPECT_FALSE(audio->Mixer().GetFloat("Reverb", v));
  EXPECT_TRUE(audio->Mixer().GetFloat("UiFilter", v));
  EXPECT_EQ(v, 22000);
}

// Each group's filter follows its own parameter and leaves the other groups alone.
struct FilterCase {
  const char* parameter;
  MixerGroupId group;
  friend std::ostream& operator<<(std::ostream& o, const FilterCase& c) { return o << c.parameter; }
};
class FilterTest : public AudioFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, LowPassMufflesHighsAndOpensBitExact) {
  const auto c = GetParam();
  AudioSource& high = Source(Sine(8000, 1.0), "High");
  high.SetOutputGroup(c.group);
  high.SetLoop(true);
  high.Play();
  auto open = Render(4800);
  EXPECT_NEAR(Rms(open, 0, 4800), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_FLOAT_EQ(Left(open, 100), high.Clip()->Sample(100, 0));

  audio->Mixer().SetFloat(c.parameter, 500);
  auto muffled = Render(4800);
  EXPECT_LT(Rms(muffled, 1000, 4800), 0.01);

  audio->Mixer().SetFloat(c.parameter, 22000);
  auto again = Render(480);
  const int64_t at = high.TimeSamples() - 480;  // clip frame of the first frame just rendered
  EXPECT_FLOAT_EQ(Left(again, 10), high.Clip()->Sample((at + 10) % 48000, 0));
}
INSTANTIATE_TEST_SUITE_P(Groups, FilterTest,
                         ::testing::Values(FilterCase{"MusicFilter", MixerGroupId::Music},
                                           FilterCase{"SoundsFilter", MixerGroupId::Sounds},
                                           FilterCase{"UiFilter", MixerGroupId::Interface}));

TEST_F(AudioEngineTest, FilterOnOneGroupSparesTheOthers) {
  AudioSource& ui = Source(Sine(8000, 0.2), "Ui");
  ui.SetOutputGroup(MixerGroupId::Interface);
  audio->Mixer().SetFloat("MusicFilter", 500);
  audio->Mixer().SetFloat("SoundsFilter", 500);
  ui.Play();
  auto out = Render(2000);
  EXPECT_FLOAT_EQ(Left(out, 1000), ui.Clip()->Sample(1000, 0));
}

TEST_F(AudioEngineTest, LowPassKeepsLowFrequencies) {
  AudioSource& low = Source(Sine(100, 1.0));
  low.SetOutputGroup(MixerGroupId::Sounds);
  audio->Mixer().SetFloat("SoundsFilter", 1200);
  low.Play();
  auto out = Render(24000);
  EXPECT_NEAR(Rms(out, 4800, 24000), 0.5 / std::sqrt(2.0), 0.02);
}

TEST_F(AudioEngineTest, ParameterFadeRunsOverGameTimeAndLaterFadesWriteLast) {
  AudioMixer& m = audio->Mixer();
  m.Fade("UiFilter", 1200, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(m.GetFloat("UiFilter"), 22000 - 0.5f * 20800, 200);
  m.Fade("UiFilter", 22000, 0.25f, 7);  // runs beside the first and wins while it lasts
  Seconds(0.25);
  EXPECT_FLOAT_EQ(m.GetFloat("UiFilter"), 22000);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(m.GetFloat("UiFilter"), 1200);  // the first one finished last
  m.Fade("UiFilter", 5000, 10.0f, 42);
  Seconds(1);
  m.KillFades(42);
  const float held = m.GetFloat("UiFilter");
  Seconds(1);
  EXPECT_EQ(m.GetFloat("UiFilter"), held);
  EXPECT_FALSE(m.IsFading("UiFilter"));
}

TEST_F(AudioEngineTest, LeastImportantVoicesGoQuietFirstButKeepTime) {
  audio->SetMaxAudibleVoices(1);
  AudioSource& minor = Source(Constant(1000, 0.25f), "Minor");
  minor.SetPriority(200);
  AudioSource& major = Source(Constant(1000, 0.5f), "Major");
  major.SetPriority(10);
  minor.Play();
  major.Play();
  auto out = Render(100);
  EXPECT_FLOAT_EQ(Left(out, 50), 0.5f);
  EXPECT_EQ(minor.TimeSamples(), 100);
}

TEST_F(AudioEngineTest, MoreCommandsThanTheRingHoldsAreKeptInOrder) {
  AudioSource& s = Source(Constant(1000, 1.0f));
  for (int i = 0; i <= 20000; ++i) s.SetVolume(float(i % 100) / 100.0f);
  s.SetVolume(0.75f);
  s.Play();
  Render(64);  // the backlog goes in as the ring empties
  Render(64);
  Render(64);
  auto out = Render(64);
  EXPECT_FLOAT_EQ(Left(out, 10), 0.75f);
}

TEST_F(AudioEngineTest, DisablingTheSourceStopsIt) {
  AudioSource& s = Source(Constant(10000));
  s.Play();
  Render(10);
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(FirstNonZero(Render(100)), -1);
}

TEST_F(AudioEngineTest, DestroyedSourceFreesItsVoiceForTheNextOne) {
  AudioSource& a = Source(Constant(10000), "A");
  a.SetLoop(true);
  a.Play();
  Render(10);
  engine.Destroy(a.Object());
  Frames(1);
  AudioSource& b = Source(Constant(10000), "B");  // likely the same voice
  EXPECT_FALSE(b.IsPlaying());
  Render(10);
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_EQ(FirstNonZero(Render(10)), -1);
}

TEST_F(AudioEngineTest, SourcesWithoutAnEngineNeverPlay) {
  audio.reset();
  AudioSource& s = Source(Constant(100));
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
}

// No device, whether the driver is missing or ALSA finds no such sound card: the game plays on in
// silence, says so once in its own log, and nothing else reaches the terminal.
TEST(AudioEngineDevice, WithoutADeviceItPlaysSilentlyAndSaysSoOnce) {
  LogCapture log;
  Time::Reset();
  Engine engine;
  engine.RegisterScene("Test", [](Scene&) {});
  engine.LoadSceneNow("Test");
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "pumped-no-such-card", 1);  // the ALSA device SDL opens
  testing::internal::CaptureStderr();
  for (const char* driver : {"alsa", "alsa", "no-such-driver"}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    AudioEngine audio(engine);
    EXPECT_FALSE(audio.HasDevice());
    for (int f = 0; f < 60; ++f) engine.Step(1.0f / 60);
    EXPECT_EQ(audio.ClockFrames(), 48000);  // the clock still runs with the frames
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  unsetenv("AUDIODEV");
  EXPECT_EQ(printed, "") << "the audio library printed to the terminal";
  int silent = 0;
  for (auto& l : log.lines) silent += l.text.find("plays silently") != std::string::npos;
  EXPECT_EQ(silent, 1);
  EXPECT_TRUE(log.Contains("no output device", LogLevel::Warning));
}

}  // namespace

namespace {

// Clips from files: what libsndfile decodes, and damaged files refused or cut without harm.
class ClipFileTest : public ::testing::Test {
 protected:
  ClipFileTest() { std::filesystem::create_directories(dir); }
  ~ClipFileTest() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
  static std::string U16(uint32_t v) { return {char(v), char(v >> 8)}; }
  // A 16-bit mono wave whose data chunk claims `claimed` bytes but holds `held`.
  static std::string Wave(uint32_t claimed, uint32_t held) {
    std::string fmt = U16(1) + U16(1) + U32(8000) + U32(16000) + U16(2) + U16(16);
    std::string data(held, '\0');
    for (uint32_t i = 0; i + 1 < held; i += 2) data[i + 1] = 0x20;  // 0x2000 = 0.25
    return "RIFF" + U32(uint32_t(4 + 8 + fmt.size() + 8 + held)) + "WAVE" + "fmt " + U32(uint32_t(fmt.size())) + fmt +
           "data" + U32(claimed) + data;
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pumped_clip_" + std::to_string(::getpid()));
};

TEST_F(ClipFileTest, DecodesAWaveFile) {
  auto clip = AudioClip::Load(Write("tone.wav", Wave(200, 200)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_EQ(clip->Samples(), 100);
  EXPECT_FLOAT_EQ(clip->Sample(50, 0), 0.25f);
}

// A 16-bit file keeps its 16-bit samples (half the memory) and reads them as the floats the decoder
// makes of them, the extremes included.
TEST_F(ClipFileTest, SixteenBitFilesKeepTheirSamplesAndReadTheSame) {
  const int16_t values[] = {-32768, -16384, -1, 0, 1, 12345, 32767};
  std::string fmt = U16(1) + U16(1) + U32(8000) + U32(16000) + U16(2) + U16(16);
  std::string data;
  for (int16_t v : values) data += U16(uint16_t(v));
  auto clip = AudioClip::Load(Write("edges.wav", "RIFF" + U32(uint32_t(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" +
                                                     "fmt " + U32(uint32_t(fmt.size())) + fmt + "data" +
                                                     U32(uint32_t(data.size())) + data));
  ASSERT_TRUE(clip);
  ASSERT_NE(clip->Pcm16(), nullptr);
  ASSERT_EQ(clip->Samples(), int64_t(std::size(values)));
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(clip->Sample(int64_t(i), 0), float(values[i]) / 32768.0f) << i;
  EXPECT_EQ(clip->Sample(0, 0), -1.0f);
}

TEST_F(ClipFileTest, DamagedFilesAreRefusedOrCutNeverTrusted) {
  std::string error;
  EXPECT_FALSE(AudioClip::Load(Write("junk.wav", "not a sound at all"), &error));
  EXPECT_NE(error.find("junk.wav"), std::string::npos);
  EXPECT_FALSE(AudioClip::Load((dir / "missing.wav").string(), &error));
  auto lying = AudioClip::Load(Write("lying.wav", Wave(0xFFFFFFF0u, 400)));
  ASSERT_TRUE(lying);
  EXPECT_EQ(lying->Samples(), 200);  // what the file holds, not what it claims
}

}  // namespace
