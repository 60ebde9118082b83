// Navigation figures: one crowd frame, rebuilding the tiles under a new machine, a whole build.
// Builds use worker threads inside the call: read the Time column (wall clock), not CPU (this
// thread only).
#include <benchmark/benchmark.h>

#include "GymLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"

namespace {

void BM_NavFullBuild(benchmark::State& state) {
  Log::SetConsoleOff();
  for (auto _ : state) {
    NavMesh mesh;
    LayOutGym(mesh);
    benchmark::DoNotOptimize(mesh.Build());
  }
}
BENCHMARK(BM_NavFullBuild)->Unit(benchmark::kMillisecond);

// A 2 x 2 m machine is built; the mesh rebuilds the tiles it touches. Centred on a tile corner it
// touches four tiles, the most a machine of that size can.
void RebuildUnderMachine(benchmark::State& state, glm::vec3 at) {
  Log::SetConsoleOff();
  NavMesh mesh;
  LayOutGym(mesh);
  mesh.Build();
  int tiles = 0;
  for (auto _ : state) {
    const int id = mesh.AddObstacle({at, {1, 0.75f, 1}, 0});
    tiles = mesh.RebuildChangedTiles();
    state.PauseTiming();
    mesh.RemoveObstacle(id);
    mesh.RebuildChangedTiles();
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}

void BM_NavTileRebuild(benchmark::State& state) {
  // Tiles are 6.4 m from the gym's corner at (-20, -20): (5.6, 5.6) is a tile corner.
  RebuildUnderMachine(state, {5.6f, 0.75f, 5.6f});
}
BENCHMARK(BM_NavTileRebuild)->Unit(benchmark::kMillisecond);

void BM_NavTileRebuildInsideOneTile(benchmark::State& state) { RebuildUnderMachine(state, {8.8f, 0.75f, 8.8f}); }
BENCHMARK(BM_NavTileRebuildInsideOneTile)->Unit(benchmark::kMillisecond);

class Walker : public Component {};

void BM_CrowdUpdate(benchmark::State& state) {
  Log::SetConsoleOff();
  Time::Reset();
  Engine engine;
  engine.RegisterScene("Bench", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Bench");
  Navigation nav(engine);
  LayOutGym(nav.Mesh());
  nav.Mesh().Build();
  Random::Seed(7);
  auto somewhere = [&] {
    for (;;) {
      const glm::vec3 p(Random::Range(-19.0f, 19.0f), 0, Random::Range(-19.0f, 19.0f));
      if (nav.Mesh().IsOnMesh(p)) return p;
    }
  };
  std::vector<NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = scene.CreateObject("Customer" + std::to_string(i));
    o.GetTransform().SetPosition(somewhere());
    auto& a = o.AddComponent<NavAgent>();
    a.speed = i % 3 ? 2.0f : 3.0f;
    engine.Place(o);
    a.SetDestination(somewhere());
    agents.push_back(&a);
  }
  nav.Step(1.0f / 60);  // paths found
  for (auto _ : state) {
    nav.Step(1.0f / 60);
    state.PauseTiming();
    for (NavAgent* a : agents)
      if (a->RemainingDistance() < 0.2f) a->SetDestination(somewhere());
    state.ResumeTiming();
  }
  state.counters["agents"] = nav.AgentCount();
}
BENCHMARK(BM_CrowdUpdate)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
