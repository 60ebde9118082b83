// BM_MixBlock/N: mixing one 512-frame block of N playing placed sources spread over the three
// filtered groups. "of_block" is the time taken as a share of the 10.7 ms the block lasts at 48 kHz.
// BM_UnmixedFrame/drained: the sound side of one frame of a run that is never mixed (the sim), ten
// minutes into it, with its commands handed over each frame (1) or left waiting (0); "waiting" is
// how many commands and released clips the engine holds by then.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

constexpr int kBlock = 512;
constexpr int kRate = 48000;

std::shared_ptr<AudioClip> NoiseClip() {
  std::vector<float> d(size_t(kRate) * 2);
  for (float& v : d) v = Random::Range(-0.3f, 0.3f);
  return AudioClip::FromSamples("noise", 1, kRate, std::move(d));
}

void BM_MixBlock(benchmark::State& state) {
  Log::SetConsoleOff();
  Engine engine;
  engine.RegisterScene("Bench", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Bench");
  AudioSettings settings;
  settings.headless = true;
  settings.advanceWithFrames = false;
  AudioEngine audio(engine, settings);
  audio.Mixer().SetFloat("MusicFilter", 1200);
  audio.Mixer().SetFloat("SoundsFilter", 500);
  audio.Mixer().SetFloat("UiFilter", 1200);

  SceneObject& ears = scene.CreateObject("Camera");
  ears.AddComponent<AudioListener>();
  engine.Place(ears);
  auto clip = NoiseClip();
  const MixerGroupId groups[] = {MixerGroupId::Music, MixerGroupId::Sounds, MixerGroupId::Interface};
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = scene.CreateObject("Source");
    o.GetTransform().SetPosition({std::cos(i * 0.7f) * 12, 0, std::sin(i * 0.7f) * 12});
    auto& s = o.AddComponent<AudioSource>();
    engine.Place(o);
    s.SetClip(clip);
    s.SetLoop(true);
    s.SetSpatialBlend(1);
    s.SetRolloffMode(RolloffMode(i % 3));
    s.SetPitch(0.9f + 0.01f * float(i % 20));  // every source resamples
    s.SetOutputGroup(groups[i % 3]);
    s.Play();
  }
  audio.Update(1.0f / 60);
  std::vector<float> out(kBlock * 2);
  audio.RenderFrames(kBlock, out.data());  // takes in the commands
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    audio.RenderFrames(kBlock, out.data());
    benchmark::DoNotOptimize(out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["of_block"] = seconds / (double(state.iterations()) * kBlock / kRate);
}
BENCHMARK(BM_MixBlock)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// A frame of play as the sound side sees it: the listener moves and a sound starts with a new clip.
void PlayOneFrame(Engine& engine, AudioEngine& audio, SceneObject& ears, AudioSource& sound,
                  const std::shared_ptr<AudioClip> clips[2], int frame, bool drained) {
  ears.GetTransform().SetPosition({std::sin(frame * 0.01f) * 5, 1.7f, 0});
  sound.SetClip(clips[frame % 2]);
  sound.Play();
  engine.Step(1.0f / 60);
  if (drained) audio.DrainCommands();
}

void BM_UnmixedFrame(benchmark::State& state) {
  Log::SetConsoleOff();
  const bool drained = state.range(0) != 0;
  Engine engine;
  engine.RegisterScene("Bench", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Bench");
  AudioSettings settings;
  settings.headless = true;
  settings.advanceWithFrames = false;
  AudioEngine audio(engine, settings);
  SceneObject& ears = scene.CreateObject("Camera");
  ears.AddComponent<AudioListener>();
  engine.Place(ears);
  SceneObject& holder = scene.CreateObject("Sound");
  AudioSource& sound = holder.AddComponent<AudioSource>();
  engine.Place(holder);
  const std::shared_ptr<AudioClip> clips[2] = {NoiseClip(), NoiseClip()};
  int frame = 0;
  for (; frame < 10 * 60 * 60; ++frame) PlayOneFrame(engine, audio, ears, sound, clips, frame, drained);
  state.counters["waiting"] = double(audio.BacklogSize() + audio.RetiredCount());
  for (auto _ : state) PlayOneFrame(engine, audio, ears, sound, clips, frame++, drained);
}
BENCHMARK(BM_UnmixedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
