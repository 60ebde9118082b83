// CPU cost of a frame of the crowded demo gym (40 customers, 30 machines) without a GPU: the game
// update, gathering the draw queue, and laying out the interface. The windowed figures (with the
// driver's share) come from `pumped_window_demo --bench-frames N`.
#include <benchmark/benchmark.h>

#include "content/demo/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawQueue.h"
#include "platform/ui/UiLayout.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Crowd {
  Crowd() {
    Log::SetConsoleOff();
    Time::Reset();
    RegisterDemoScene(engine);
    engine.LoadSceneNow(kDemoCrowdScene);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);  // past the start-up bursts
  }
  Engine engine;
};

void BM_CrowdUpdate(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) crowd.engine.Step(kFrame);
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);

void BM_CrowdDrawQueue(benchmark::State& state) {
  Crowd crowd;
  DrawQueue queue;
  for (auto _ : state) {
    queue.Gather(crowd.engine, {1280, 720});
    benchmark::DoNotOptimize(queue.items.data());
  }
  state.counters["items"] = double(queue.items.size());
}
BENCHMARK(BM_CrowdDrawQueue)->Unit(benchmark::kMicrosecond);

void BM_CrowdInterfaceLayout(benchmark::State& state) {
  Crowd crowd;
  Camera* camera = Camera::Main(crowd.engine);
  const glm::vec2 screen(1280, 720);
  UiView view;
  view.screenSize = screen;
  view.worldToScreen = [camera, screen](glm::vec3 w) { return camera->WorldToScreen(w, screen); };
  view.pointsPerUnit = [camera, screen](float d) { return camera->PixelsPerUnit(d, screen.y); };
  UiLayout layout;
  for (auto _ : state) {
    layout.Build(crowd.engine, view);
    benchmark::DoNotOptimize(layout.Elements().data());
  }
  state.counters["widgets"] = double(layout.Elements().size());
}
BENCHMARK(BM_CrowdInterfaceLayout)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
