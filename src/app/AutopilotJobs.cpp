#include "app/AutopilotJobs.h"

#include "app/Autopilot.h"
#include "customers/AiController.h"
#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "economy/Money.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "staff/FixingArea.h"

namespace {

// Where to stand for a zone: the middle of the first trigger on the object or below it.
glm::vec3 ZoneOf(SceneObject& o, const char* tag = nullptr) {
  for (Collider* c : o.GetComponentsInChildren<Collider>())
    if (!tag || c->CompareTag(tag)) {
      const glm::vec3 p = c->GetTransform().Position() + c->GetTransform().Rotation() * c->center;
      return {p.x, 0, p.z};
    }
  return o.GetTransform().Position();
}

void Collect(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (Money* m : engine.FindObjectsOfType<Money>()) {
    if (!m->IsCollectable()) continue;
    Ref<Money> ref(m);
    out.push_back({{"collect", m->GetTransform().Position(), [ref] { return !ref || !ref->IsCollectable(); }, 8}, 10});
  }
}

void Serve(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (ReceptionDesk* desk : engine.FindObjectsOfType<ReceptionDesk>()) {
    const auto& queue = desk->ReturnQueue();
    if (queue.empty() || !queue.front() || !queue.front()->IsTargetNull()) continue;
    Ref<ReceptionDesk> ref(desk);
    Ref<AiController> first = queue.front();
    out.push_back({{"serve", ZoneOf(desk->Object(), "ReceptionDesk"),
                    [ref, first] { return !ref || ref->ReturnQueue().empty() || ref->ReturnQueue().front() != first; },
                    12},
                   30});
  }
}

void Coach(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (TrainingArea* area : engine.FindObjectsOfType<TrainingArea>()) {
    if (area->IsTraining() || area->IsNeededAiTrainer()) continue;
    Ref<TrainingArea> ref(area);
    out.push_back({{"coach", ZoneOf(area->Object(), "TrainingArea"),
                    [ref] { return !ref || !ref->Object().ActiveInHierarchy() || ref->IsTraining(); }, 15},
                   20});
  }
}

void Repair(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (FixingArea* area : engine.FindObjectsOfType<FixingArea>()) {
    if (area->IsFixed() || area->IsNeededAiPlumber()) continue;
    Ref<FixingArea> ref(area);
    out.push_back({{"repair", ZoneOf(area->Object(), "FixingArea"),
                    [ref] { return !ref || !ref->Object().ActiveInHierarchy() || ref->IsFixed(); }, 15},
                   40});
  }
}

}  // namespace

void AutopilotJobs::RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  Autopilot::AddFinder(Repair);
  Autopilot::AddFinder(Serve);
  Autopilot::AddFinder(Coach);
  Autopilot::AddFinder(Collect);
}
