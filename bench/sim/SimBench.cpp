// The whole game headless, played by the autopilot as `pumped sim` plays it.
//
// BM_FullGymMinute: one simulated minute of a full gym (every spot bought, all staff at their last
// level, the customers the gym draws then). The figures are simulated seconds per second of the
// thread's own processor time ("sim-s/cpu-s", what one core gives) and per wall second ("sim-s/s",
// lower on a busy machine); the sim's goal is 300 or more. The set-up plays a fresh gym for 75
// minutes once (seed 4 has bought everything by minute 66) into a scratch data folder; every
// iteration continues a copy of that gym for one minute.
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
#include <iostream>
#include <sstream>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const std::string& FullGym() {
  static std::string dir;
  if (!dir.empty()) return dir;
  char pattern[] = "/tmp/pumped-bench-gym-XXXXXX";
  dir = mkdtemp(pattern);
  CommandLine cl;
  cl.command = "sim";
  cl.json = true;
  cl.seed = 4;
  cl.minutes = 75;
  cl.dataDir = dir;
  std::streambuf* out = std::cout.rdbuf();
  std::ostringstream summary;
  std::cout.rdbuf(summary.rdbuf());
  Commands::Sim(cl);
  std::cout.rdbuf(out);
  return dir;
}

void BM_FullGymMinute(benchmark::State& state) {
  const std::string& gym = FullGym();
  Log::SetConsoleOff();
  Animator::SetPosesShown(false);  // as in a sim: nobody sees the poses
  double simulated = 0, wall = 0, cpu = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path copy = gym + "-run" + std::to_string(run++);
    fs::remove_all(copy);
    fs::copy(gym, copy, fs::copy_options::recursive);
    Random::Seed(4);
    {
      GameSession session(copy.string(), "", GameSession::Audio::Unmixed);
      Engine& engine = session.GetEngine();
      session.Start();
      for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(kFrame);
      AutopilotJobs::RegisterAll();
      Autopilot pilot(engine);
      // The customers come back to a gym that was full: a minute to fill it again first.
      for (int i = 0; i < 60 * 60; ++i) {
        pilot.Frame(kFrame);
        engine.Step(kFrame);
      }
      state.ResumeTiming();
      const auto started = std::chrono::steady_clock::now();
      const double cpuStarted = ThreadSeconds();
      const double from = Time::GameTime();
      while (Time::GameTime() - from < 60) {
        pilot.Frame(kFrame);
        engine.Step(kFrame);
      }
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      cpu += ThreadSeconds() - cpuStarted;
      simulated += Time::GameTime() - from;
      state.PauseTiming();
    }
    fs::remove_all(copy);
    state.ResumeTiming();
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
