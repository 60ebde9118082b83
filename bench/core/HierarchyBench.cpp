// What asking whether an object is active in the hierarchy costs, by how deep it sits: the answer
// is kept on the object, so the figure stays the same from depth 1 to depth 2000.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"

namespace {

void BM_ActiveInHierarchy(benchmark::State& state) {
  Engine engine;
  engine.RegisterScene("Deep", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Deep");
  SceneObject* o = &scene.CreateObject("root");
  for (int i = 1; i < state.range(0); ++i) o = &scene.CreateObject("o", o);
  for (auto _ : state) benchmark::DoNotOptimize(o->ActiveInHierarchy());
  state.SetLabel("depth " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ActiveInHierarchy)->Arg(1)->Arg(100)->Arg(2000)->Repetitions(5)->ReportAggregatesOnly(true);

// Switching an object near the root off and on again: each switch passes down its tree once.
void BM_SwitchNearTheRoot(benchmark::State& state) {
  Engine engine;
  engine.RegisterScene("Deep", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Deep");
  SceneObject& root = scene.CreateObject("root");
  SceneObject* o = &root;
  for (int i = 1; i < state.range(0); ++i) o = &scene.CreateObject("o", o);
  for (auto _ : state) {
    root.SetActive(false);
    root.SetActive(true);
  }
  state.SetLabel("depth " + std::to_string(state.range(0)));
}
BENCHMARK(BM_SwitchNearTheRoot)->Arg(1)->Arg(100)->Arg(2000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
