#pragma once
// A 20 x 20 m gym floor for the walking workers, with the visit's systems, labels and money pool, the game's
// machines where a test puts them, and the game's workers with the level data a test hands in.
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "customers/AiMover.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/TrainingArea.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "staff/FixingArea.h"
#include "staff/WorkerFixture.h"

class WalkerFixture : public WorkerFixture {
 protected:
  WalkerFixture() {
    nav.Mesh().AddFloorRect({0, 0, 0}, {20, 20});
    nav.Mesh().Build();
    engine.Place(VisitPrefabs::VisitSystems(*scene, nullptr));
    engine.Place(VisitPrefabs::LabelManager(*scene, nullptr));
    engine.Place(VisitPrefabs::MoneyPool(*scene, nullptr));  // the bundles a training's tips lay out
  }

  // The game's worker from its builder with the given level data, saved under `id`, standing at
  // `at`; dormant until placed. Its animator, mover and body are the fixture's to read.
  template <class W>
  W& Worker(SceneObject& (*prefab)(Scene&, SceneObject*, WorkerStatsPtr), const std::string& id, glm::vec3 at,
            WorkerStatsPtr stats) {
    SceneObject& o = prefab(*scene, nullptr, std::move(stats));
    o.GetComponent<SaveableEntity>()->SetUniqueIdentifier(id);
    o.GetTransform().SetPosition(at);
    Wire(o);
    W& w = *o.GetComponent<W>();
    animator = w.m_Animator.Get();
    mover = w.m_AiMover.Get();
    body = w.m_MeshRender.Get();
    return w;
  }
  // The game's machine of a kind at a place, in play.
  InteractiveEnvironment& Machine(const std::string& name, glm::vec3 at,
                                  InteractiveObjectEnum kind = InteractiveObjectEnum::WeightBar_Bench) {
    SceneObject& o = VisitPrefabs::Equipment(*scene, nullptr, kind);
    o.SetName(name);
    o.GetTransform().SetPosition(at);
    Wire(o);  // the labels over its training zone and its repair spot
    engine.Place(o);
    return *o.GetComponent<InteractiveEnvironment>();
  }
  static TrainingArea& AreaOf(InteractiveEnvironment& e) { return *e.Object().GetComponentInChildren<TrainingArea>(true); }
  static FixingArea& RepairSpotOf(InteractiveEnvironment& e) { return *e.Object().GetComponentInChildren<FixingArea>(true); }

  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
  // How far a walker stands from the nearest of the places it may be sent to.
  static float FromNearest(glm::vec3 at, const std::vector<Ref<SceneObject>>& places) {
    float best = 1e9f;
    for (auto& p : places) best = std::min(best, Flat(at, p->GetTransform().Position()));
    return best;
  }

  Navigation nav{engine};
  Animator* animator = nullptr;
  AiMover* mover = nullptr;
  MeshRenderer* body = nullptr;
};
