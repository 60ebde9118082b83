// One physics step of the trigger service in a busy gym: bundles on the floor, walkers, zones.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Counts what a collector would react to, so that delivery is part of the figure.
class Counter : public Component {
 public:
  long hits = 0;

 protected:
  void OnTriggerEnter(Collider&) override { ++hits; }
  void OnTriggerStay(Collider&) override { ++hits; }
  void OnTriggerExit(Collider&) override { ++hits; }
};

// Only the bundle count comes from the argument; the 60 zones and 40 walkers are fixed, so
// Arg(300) gives 400 colliders. Moving the walkers is inside the timed loop and so part of the
// figure.
void BM_TriggerStep(benchmark::State& state) {
  Log::SetConsoleOff();
  Time::Reset();
  // Zones, walkers and bundle scatter all draw from this one sequence, so an added or reordered
  // draw shifts every later position and changes the figure.
  Random::Seed(11);
  Engine engine;
  engine.RegisterScene("Bench", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Bench");
  PhysicsWorld world(engine);
  auto make = [&](const std::string& name, const std::string& tag, glm::vec3 at) -> Collider& {
    SceneObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<Collider>();
    o.AddComponent<Counter>();
    engine.Place(o);
    return c;
  };
  auto anywhere = [] { return glm::vec3(Random::Range(-19.0f, 19.0f), 0, Random::Range(-19.0f, 19.0f)); };
  const int bundles = static_cast<int>(state.range(0));
  // Ten columns 3.3 m apart and three rows 9 m apart: bundle 47 has column 7 and row 4 % 3 = 1, so
  // its pile is at x 8.1, z -1. With 300 bundles each of the 30 piles gets ten.
  for (int i = 0; i < bundles; ++i) {
    // Stacks beside desks and tips on the floor: clustered in a few piles.
    const glm::vec3 pile(-15.0f + (i % 10) * 3.3f, 0, -10.0f + (i / 10 % 3) * 9);
    Collider& c = make("Money", "Money", pile + glm::vec3(Random::Range(-0.6f, 0.6f), 0, Random::Range(-0.6f, 0.6f)));
    c.size = {0.4f, 0.25f};
    c.height = 0.3f;
  }
  for (int i = 0; i < 60; ++i) {
    Collider& c = make("Zone", i % 2 ? "UnlockArea" : "TrainingArea", anywhere());
    c.size = {2, 2};
  }
  std::vector<Collider*> walkers;
  std::vector<glm::vec3> headings;
  for (int i = 0; i < 40; ++i) {
    Collider& c = make("Walker", i == 0 ? "Player" : "AI", anywhere());
    c.shape = Collider::Shape::Capsule;
    c.radius = 0.35f;
    c.length = 2;
    c.motion = Collider::Motion::Moving;
    walkers.push_back(&c);
    const float a = Random::Range(0.0f, 6.283f);
    // A heading is the displacement for one physics step at 2 m/s, not a unit direction.
    headings.push_back(glm::vec3(std::cos(a), 0, std::sin(a)) * (2.0f * Time::kPhysicsStep));
  }
  // The overlaps present at the start are met here, outside the timing.
  world.Step();
  for (auto _ : state) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      Transform& t = walkers[i]->Object().GetTransform();
      glm::vec3 p = t.Position() + headings[i];
      // The turn takes effect on the next step: this one still lands just past 19.5, and the next
      // goes back by the same amount.
      if (std::abs(p.x) > 19.5f) headings[i].x = -headings[i].x;
      if (std::abs(p.z) > 19.5f) headings[i].z = -headings[i].z;
      t.SetPosition(p);
    }
    world.Step();
  }
  state.counters["contacts"] = static_cast<double>(world.ContactCount());
}
BENCHMARK(BM_TriggerStep)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
