// The publisher layer never holds a frame: the game plays against the backend stand-in while it
// answers, stalls, refuses or answers garbage, with the server-time query running every second,
// and the longest frame update is printed for each. Then the headless start to the game scene
// with no backend at all, which must stay under a second.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "backend/PublisherBackend.h"
#include "platform/core/Log.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "publisher/OrvaleServerManager.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "pumped-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct Figures {
  double maxMs = 0, p99Ms = 0;
  int frames = 0, queries = 0, over20 = 0, maxFrame = 0;
};

Figures PlayAgainst(const std::string& fault) {
  const std::string dir = MakeTempDir();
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
  Figures f;
  {
    GameSession session(dir, "", GameSession::Audio::Unmixed, GameSession::Network::On);
    session.Start();
    OrvaleRemoteConfig::gameInternalSettings.offline_time_enabled = true;  // a server-time query every second
    Engine& engine = session.GetEngine();
    std::vector<double> ms;
    // The frame that builds the game scene is a scene load, not a frame of play: timing starts after.
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    // Frames at the real pace of the clock would take minutes; these run back to back, which only
    // makes a frame that waits on the network stand out more.
    for (int i = 0; i < 60 * 60; ++i) {
      const auto t0 = Clock::now();
      engine.Step(1 / 60.f);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (ms.back() > f.maxMs) {
        f.maxMs = ms.back();
        f.maxFrame = i;
      }
    }
    f.frames = static_cast<int>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    f.p99Ms = sorted[sorted.size() * 99 / 100];
    for (size_t k = 0; k < ms.size(); ++k)
      if (ms[k] > 20 && std::getenv("PUMPED_BENCH_SLOW_FRAMES")) std::printf("  slow frame %zu: %.1f ms\n", k, ms[k]);
    f.over20 = static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 20; }));
    f.queries = OrvaleServerManager::Queries();
  }
  backend.Stop();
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
  bool ok = true;
  std::printf("%-12s %8s %10s %8s %10s %8s %8s\n", "backend", "frames", "max ms", "at", "p99 ms", ">20 ms", "queries");
  for (const char* fault : {"", "delay=60000", "refuse", "reset", "garbage", "500"}) {
    const Figures f = PlayAgainst(fault);
    std::printf("%-12s %8d %10.2f %8d %10.2f %8d %8d\n", *fault ? fault : "answers", f.frames, f.maxMs, f.maxFrame,
                f.p99Ms, f.over20, f.queries);
    ok = ok && f.maxMs < 20;
  }
  double worst = 0;
  for (int i = 0; i < 5; ++i) worst = std::max(worst, StartToGameSceneMs());
  std::printf("headless start to the game scene, no backend: %.1f ms (worst of 5)\n", worst);
  ok = ok && worst >= 0 && worst < 1000;
  std::printf("%s\n", ok ? "every frame update under 20 ms; start under 1 s" : "GOAL MISSED");
  return ok ? 0 : 1;
}
