// One frame of the tween service with many tweens running (money bundles hopping, labels pulsing).
#include <benchmark/benchmark.h>

#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

void BM_TweenUpdate(benchmark::State& state) {
  Log::SetConsoleOff();
  Time::Reset();
  Engine engine;
  engine.RegisterScene("Bench", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Bench");
  Tweens tweens(engine);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject& o = scene.CreateObject("Object" + std::to_string(i));
    engine.Place(o);
    Transform& t = o.GetTransform();
    // A mix of what the game runs: hops, moves, scales and turns, looping so none ends.
    switch (i % 4) {
      case 0: Tweens::Jump(t, {i % 40, 0, i / 40}, 2, 1, 0.6f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo); break;
      case 1: Tweens::Move(t, {0, 0, i % 40}, 0.8f)->SetEase(Ease::InCubic)->SetLoops(-1, LoopType::Restart); break;
      case 2: Tweens::Scale(t, 1.2f, 0.3f)->SetEase(Ease::OutElastic, 1, 0.65f)->SetLoops(-1, LoopType::Yoyo); break;
      case 3: Tweens::Rotate(t, {0, 180, 0}, 0.6f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo); break;
    }
  }
  Time::BeginFrame(1.0f / 60, 1.0f / 60);
  for (auto _ : state) tweens.Step();
  state.counters["tweens"] = static_cast<double>(tweens.RunningCount());
}
BENCHMARK(BM_TweenUpdate)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
