/*
 * Builds an audio engine on top of the base fixture's engine and gives audio tests known clips,
 * ready sources and ways to measure the output. A test makes a clip, hands it to Source, starts
 * it, then calls Render, which pulls frames out of the engine on the test's own thread. The
 * measuring helpers read that interleaved buffer by frame number, not by float index.
 */
#pragma once
// An engine with a headless audio output that renders only when the test asks, so every sample the
// mixer produced can be checked.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

class AudioFixture : public EngineFixture {
 protected:
  static constexpr int kRate = 48000;
  AudioFixture() {
    AudioSettings s;
    s.headless = true;
    s.advanceWithFrames = false;
    audio = std::make_unique<AudioEngine>(engine, s);
    audio->Mixer().SetFloat("MusicVolume", 0);
    audio->Mixer().SetFloat("MusicFilter", 22000);
  }
  // The audio engine was built on the base fixture's engine, so it goes first, while that engine
  // still exists.
  ~AudioFixture() override { audio.reset(); }

  // Mono clip whose sample i is (i + 1) / 1000: every frame can be told apart.
  static std::shared_ptr<AudioClip> Ramp(int frames, int rate = kRate) {
    std::vector<float> d(static_cast<size_t>(frames));
    // Counting from 1 keeps the first sample off zero, so FirstNonZero can find the clip's very
    // start.
    for (int i = 0; i < frames; ++i) d[size_t(i)] = float(i + 1) / 1000.0f;
    return AudioClip::FromSamples("ramp", 1, rate, std::move(d));
  }
  static std::shared_ptr<AudioClip> Constant(int frames, float value = 0.5f) {
    return AudioClip::FromSamples("dc", 1, kRate, std::vector<float>(size_t(frames), value));
  }
  static std::shared_ptr<AudioClip> Sine(float hz, double seconds, float amp = 0.5f) {
    // The length is cut to whole samples: 0.5 seconds gives 24000.
    std::vector<float> d(size_t(seconds * kRate));
    for (size_t i = 0; i < d.size(); ++i) d[i] = amp * float(std::sin(2 * M_PI * hz * double(i) / kRate));
    return AudioClip::FromSamples("sine", 1, kRate, std::move(d));
  }

  AudioSource& Source(std::shared_ptr<AudioClip> clip, const std::string& name = "Source") {
    SceneObject& o = Make(name);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.SetClip(std::move(clip));
    return s;
  }

  // Renders frames and returns them, interleaved stereo.
  std::vector<float> Render(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    audio->RenderFrames(frames, out.data());
    return out;
  }
  // Frame i starts at float 2 * i, so frame 4 is floats 8 and 9.
  static float Left(const std::vector<float>& b, int i) { return b[size_t(i) * 2]; }
  static float Right(const std::vector<float>& b, int i) { return b[size_t(i) * 2 + 1]; }
  // Gives a frame index, or -1 for silence. The buffer must hold whole stereo pairs, since b[i +
  // 1] is read unchecked.
  static int FirstNonZero(const std::vector<float>& b) {
    for (size_t i = 0; i < b.size(); i += 2)
      if (b[i] != 0 || b[i + 1] != 0) return int(i / 2);
    return -1;
  }
  static int LastNonZero(const std::vector<float>& b) {
    // i stands one past the pair under test: with i at 8, floats 6 and 7 are read and frame 3 is
    // returned.
    for (size_t i = b.size(); i >= 2; i -= 2)
      if (b[i - 2] != 0 || b[i - 1] != 0) return int(i / 2 - 1);
    return -1;
  }
  static double Rms(const std::vector<float>& b, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += double(Left(b, i)) * Left(b, i);
    // Left channel only, over from up to but not including to. The floor of 1 makes an empty range
    // give 0 instead of dividing by zero.
    return std::sqrt(sum / std::max(1, to - from));
  }

  std::unique_ptr<AudioEngine> audio;
};
