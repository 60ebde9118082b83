// The publisher layer never costs a frame: the game plays at its real pace (60 frames a second of
// the wall clock, so the layer's one-second tick, its retry pauses and the 5 s configuration
// time-out all come when they would) against the backend stand-in while it answers, stalls,
// refuses, resets or answers garbage, with the server-time query running every second and a 10 MB
// backlog of events from an earlier run waiting in the event file. For each fault mode it prints the
// worst frame and the 99th percentile of the frames of play, and what of the backlog arrived. Then
// the headless start to the game scene with no backend at all, which must stay under a second.
//
//   PUMPED_BENCH_SECONDS=N   seconds of play per mode (default 20)
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSession.h"
#include "backend/PublisherBackend.h"
#include "platform/bridge/EventLog.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Log.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "publisher/OrvaleServerManager.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 4.0;
constexpr uint64_t kBacklogBytes = 10'000'000;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "pumped-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// Lines as an earlier run wrote them and could not deliver; returns how many.
int WriteBacklog(const std::string& dir) {
  std::ofstream out(dir + "/events.jsonl", std::ios::binary);
  const std::string pad(300, 'x');
  uint64_t bytes = 0;
  int n = 0;
  while (bytes < kBacklogBytes) {
    const std::string line = "{\"id\":\"earlier-run-" + std::to_string(n) + "\",\"seq\":" + std::to_string(n + 1) +
                             ",\"name\":\"ping\",\"event\":{\"level\":3,\"stage\":0,\"context\":\"" + pad +
                             "\",\"batch_mode\":true},\"fps\":\"[60,60,59]\",\"time\":\"2027-01-02T10:00:00.000Z\"}\n";
    out << line;
    bytes += line.size();
    ++n;
  }
  return n;
}

struct Figures {
  double maxMs = 0, p99Ms = 0, maxCpuMs = 0, p99CpuMs = 0;
  int frames = 0, queries = 0, overGoal = 0, maxFrame = 0;
  int backlog = 0;
  uint64_t delivered = 0, duplicates = 0, undeliveredBytes = 0;
  double startSeconds = 0;
};

Figures PlayAgainst(const std::string& fault, double seconds) {
  const std::string dir = MakeTempDir();
  Figures f;
  f.backlog = WriteBacklog(dir);
  PublisherBackend backend;
  BackendOptions o;
  o.token = "bench.token.signature";
  o.log = [](const std::string&) {};
  if (!fault.empty()) o.faults.push_back(BackendFault::Parse(fault).value());
  backend.Start(o);
  {
    std::ofstream s(dir + "/publisher-settings.json");
    s << "{\"token\":\"" << o.token << "\",\"backendUrl\":\"" << backend.Url() << "\"}";
  }
  chmod((dir + "/publisher-settings.json").c_str(), 0600);
  {
    GameSession session(dir, "", GameSession::Audio::Unmixed, GameSession::Network::On);
    const auto start = Clock::now();
    session.Start();
    OrvaleRemoteConfig::gameInternalSettings.offline_time_enabled = true;  // a server-time query every second
    Engine& engine = session.GetEngine();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto next = Clock::now();
    double lastCpuMs = 0;
    auto step = [&] {
      next += frame;
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuMs();
      engine.Step(1 / 60.f);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      lastCpuMs = ThreadCpuMs() - c0;
      std::this_thread::sleep_until(next);
      return ms;
    };
    // Until the game scene is in (the loading scene waits up to 5 s for the layer); the frame that
    // builds the game scene is a scene load, not a frame of play.
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) step();
    f.startSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    step();
    std::vector<double> ms, cpu;
    ms.reserve(static_cast<size_t>(seconds * 60));
    cpu.reserve(static_cast<size_t>(seconds * 60));
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      ms.push_back(step());
      cpu.push_back(lastCpuMs);
      f.maxCpuMs = std::max(f.maxCpuMs, lastCpuMs);
      if (ms.back() > f.maxMs) {
        f.maxMs = ms.back();
        f.maxFrame = i;
      }
    }
    f.frames = static_cast<int>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    f.p99Ms = sorted[sorted.size() * 99 / 100];
    std::sort(cpu.begin(), cpu.end());
    f.p99CpuMs = cpu[cpu.size() * 99 / 100];
    for (size_t k = 0; k < ms.size(); ++k)
      if (ms[k] > kGoalMs && std::getenv("PUMPED_BENCH_SLOW_FRAMES"))
        std::printf("  slow frame %zu: %.2f ms (%.2f ms on the main thread's processor)\n", k, ms[k], cpu[k]);
    f.overGoal = static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kGoalMs; }));
    f.queries = OrvaleServerManager::Queries();
    if (EventLog* events = OrvaleJava::Events()) f.undeliveredBytes = events->GetStats().undelivered;
  }
  backend.Stop();
  f.delivered = backend.GetCounts().events;
  f.duplicates = backend.GetCounts().duplicates;
  fs::remove_all(dir);
  return f;
}

double StartToGameSceneMs() {
  const std::string dir = MakeTempDir();
  const auto t0 = Clock::now();
  double ms = -1;
  {
    GameSession session(dir, "", GameSession::Audio::Unmixed, GameSession::Network::On);
    session.Start();
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) session.GetEngine().Step(1 / 60.f);
    if (session.InGameScene()) ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  fs::remove_all(dir);
  return ms;
}

}  // namespace

int main() {
  Log::SetConsoleOff();
  double seconds = 20;
  if (const char* s = std::getenv("PUMPED_BENCH_SECONDS")) seconds = std::max(1.0, std::atof(s));
  bool ok = true;
  std::printf("%.0f s of play per mode at 60 frames a second, a %.0f MB backlog waiting\n", seconds,
              kBacklogBytes / 1e6);
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("load average %.1f on %u processors (a loaded machine preempts the frame: \"cpu\" is the main thread's own time)\n",
              load[0], std::thread::hardware_concurrency());
  std::printf("%-12s %7s %7s %7s %6s %7s %8s %8s %6s %7s %10s %5s %10s\n", "backend", "start s", "frames", "max ms", "at",
              "p99 ms", "max cpu", "p99 cpu", ">4 ms", "queries", "delivered", "dups", "left bytes");
  for (const char* fault : {"", "delay=60000", "refuse", "reset", "garbage", "500", "404@/mobile/events"}) {
    const Figures f = PlayAgainst(fault, seconds);
    std::printf("%-12s %7.1f %7d %7.2f %6d %7.2f %8.2f %8.2f %6d %7d %10llu %5llu %10llu\n", *fault ? fault : "answers",
                f.startSeconds, f.frames, f.maxMs, f.maxFrame, f.p99Ms, f.maxCpuMs, f.p99CpuMs, f.overGoal, f.queries,
                static_cast<unsigned long long>(f.delivered), static_cast<unsigned long long>(f.duplicates),
                static_cast<unsigned long long>(f.undeliveredBytes));
    ok = ok && f.maxMs < kGoalMs;
    if (!*fault) ok = ok && f.delivered >= static_cast<uint64_t>(f.backlog);
  }
  double worst = 0;
  for (int i = 0; i < 5; ++i) worst = std::max(worst, StartToGameSceneMs());
  std::printf("headless start to the game scene, no backend: %.1f ms (worst of 5)\n", worst);
  ok = ok && worst >= 0 && worst < 1000;
  std::printf("%s\n", ok ? "every frame of play under 4 ms, the backlog delivered whole; start under 1 s" : "GOAL MISSED");
  return ok ? 0 : 1;
}
