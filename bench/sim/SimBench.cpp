// The whole game headless, played by the autopilot as `pumped sim` plays it.
//
// BM_FullGymMinute: one simulated minute of the gym a 90-minute game ends with (every spot bought,
// all staff at their last level, the customers the gym draws then). The figures are simulated
// seconds per second of the thread's own processor time ("sim-s/cpu-s", what one core gives) and
// per wall second ("sim-s/s", lower on a busy machine). The set-up plays seed 4 from a fresh gym for
// 87 minutes (it has bought everything by minute 66), as `pumped sim --seed 4` plays it; the
// iterations then time minutes 88, 89 and 90 of that same game, so the crowd, the queues and the
// money on the floor are those of the end of a game (a restart from the saved gym would start with
// an empty floor and no customers, and a minute of refill does not bring them all back).
//
// BM_FirstTenMinutes: `pumped sim --seed 1 --minutes 10` as a whole, start-up included (the level,
// the scenes, the navigation mesh, the publisher layer), per second of the process's processor time
// ("sim-s/cpu-s", the navigation mesh's worker threads counted), and the sim's own
// simSecondsPerWallSecond, which counts the play after the start-up ("loop sim-s/s"); the goal for
// the first ten minutes is 1000 or more.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <iostream>
#include <sstream>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "content/GameScenes.h"
#include "platform/ads/AdSdk.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/data/AtomicFile.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One game of seed 4, played from a fresh gym to the end of minute 87 before the clock starts.
struct EndOfGame {
  std::string dir;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Autopilot> pilot;
  EndOfGame() {
    char pattern[] = "/tmp/pumped-bench-gym-XXXXXX";
    dir = mkdtemp(pattern);
    Log::SetConsoleOff();
    Random::Seed(4);
    session = std::make_unique<GameSession>(dir, GameScenes::DefaultLevelFile(), GameSession::Audio::Unmixed);
    Engine& engine = session->GetEngine();
    session->Start();
    for (int i = 0; i < 60 * 30 && !session->InGameScene(); ++i) engine.Step(kFrame);
    AutopilotJobs::RegisterAll();
    pilot = std::make_unique<Autopilot>(engine);
    AdSdk::Get().Reseed(4);
    const double start = Time::GameTime();
    while (Time::GameTime() - start < 87 * 60) Frame();
  }
  // The game goes before the next benchmark makes its own: the engine's class-wide lists (the
  // colliders in the world, the agents) must hold one game's objects only.
  ~EndOfGame() {
    pilot.reset();
    session.reset();
    std::filesystem::remove_all(dir);
  }
  void Frame() {
    pilot->Frame(kFrame);
    session->GetEngine().Step(kFrame);
    // The player watches every ad that comes up to its end, as in a sim.
    if (AdSdk::Get().CurrentShow()) AdSdk::Get().Watch();
  }
};

// As in a sim: nobody sees the poses or the effects, and the scratch folder need not wait for the
// disk; put back as they were when the benchmark ends.
struct AsInASim {
  bool poses = Animator::PosesShown(), particles = ParticleEmitter::ParticlesShown(), cosmetic = Tweens::CosmeticShown(),
       flush = AtomicFile::FlushToDisk();
  AsInASim() {
    Animator::SetPosesShown(false);
    ParticleEmitter::SetParticlesShown(false);
    Tweens::SetCosmeticShown(false);
    AtomicFile::SetFlushToDisk(false);
  }
  ~AsInASim() {
    Animator::SetPosesShown(poses);
    ParticleEmitter::SetParticlesShown(particles);
    Tweens::SetCosmeticShown(cosmetic);
    AtomicFile::SetFlushToDisk(flush);
  }
};

void BM_FullGymMinute(benchmark::State& state) {
  AsInASim asInASim;
  EndOfGame game;
  double simulated = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = ThreadSeconds();
    const double from = Time::GameTime();
    while (Time::GameTime() - from < 60) game.Frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cpu += ThreadSeconds() - cpuStarted;
    simulated += Time::GameTime() - from;
  }
  state.counters["sim-s/s"] = wall > 0 ? simulated / wall : 0;
  state.counters["sim-s/cpu-s"] = cpu > 0 ? simulated / cpu : 0;
}
BENCHMARK(BM_FullGymMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_FirstTenMinutes(benchmark::State& state) {
  double cpu = 0, loop = 0;
  int runs = 0;
  for (auto _ : state) {
    CommandLine cl;
    cl.command = "sim";
    cl.json = true;
    cl.seed = 1;
    cl.minutes = 10;
    std::streambuf* out = std::cout.rdbuf();
    std::ostringstream summary;
    std::cout.rdbuf(summary.rdbuf());
    const double started = ProcessSeconds();
    Commands::Sim(cl);
    cpu += ProcessSeconds() - started;
    std::cout.rdbuf(out);
    const std::string text = summary.str();
    const auto at = text.find("\"simSecondsPerWallSecond\":");
    if (at != std::string::npos) loop += std::stod(text.substr(at + 26));
    ++runs;
  }
  state.counters["sim-s/cpu-s"] = cpu > 0 ? runs * 600 / cpu : 0;
  state.counters["loop sim-s/s"] = runs > 0 ? loop / runs : 0;
}
BENCHMARK(BM_FirstTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
