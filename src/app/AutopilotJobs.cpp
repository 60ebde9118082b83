#include "app/AutopilotJobs.h"

#include <algorithm>

#include "app/Autopilot.h"
#include "customers/AiController.h"
#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "core/LevelLoader.h"
#include "core/Portal.h"
#include "core/ProcessState.h"
#include "core/SaveProgression.h"
#include "economy/Money.h"
#include "economy/PurchareArea.h"
#include "economy/Reward.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Time.h"
#include "platform/core/ComponentsOfType.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"
#include "player/Tutorial.h"
#include "staff/FixingArea.h"
#include "staff/Receptionist.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

namespace {

// The level's own objects of a kind (spots, worker rows, tutorial steps, desks, machines' zones):
// the set never changes within a scene, so it is looked up once rather than at every choice, and
// looked up again when a scene has been built since (a new session, or a walk to another gym) or one
// of its objects is gone. A gym without any (the second gym has no tutorial) is not searched again
// at every choice.
template <class T>
std::vector<T*> Fixed(Engine& engine, bool inactiveToo = false) {
  static std::uint64_t owner = 0, builds = 0;  // the engine's serial, not its address: a new
  static std::vector<Ref<T>> all;               // session's engine may take the old one's place
  const bool stale = owner != engine.Serial() || builds != engine.SceneBuilds() ||
                     std::any_of(all.begin(), all.end(), [](const Ref<T>& r) { return !r; });
  if (stale) {
    owner = engine.Serial();
    builds = engine.SceneBuilds();
    all.clear();
    for (T* t : engine.FindObjectsOfType<T>(true)) all.emplace_back(t);
  }
  std::vector<T*> out;
  for (auto& r : all)
    if (inactiveToo || r->Object().ActiveInHierarchy()) out.push_back(r.Get());
  return out;
}

template <class T>
T* FixedOne(Engine& engine) {
  const auto all = Fixed<T>(engine);
  return all.empty() ? nullptr : all.front();
}

// Where to stand for a zone: the middle of the first trigger on the object or below it.
glm::vec3 ZoneOf(SceneObject& o, const char* tag = nullptr) {
  for (Collider* c : o.GetComponentsInChildren<Collider>())
    if (!tag || c->CompareTag(tag)) {
      const glm::vec3 p = c->GetTransform().Position() + c->GetTransform().Rotation() * c->center;
      return {p.x, 0, p.z};
    }
  return o.GetTransform().Position();
}

// The bundles in play (the pools' active ones), in the order of the scene: the pools' bundles are
// listed again only when bundles have come or gone or one (or what holds it) has moved in the tree,
// not at every choice.
std::vector<Money*> MoneyInPlay(Engine& engine) {
  static ComponentsOfType<Money> all;
  std::vector<Money*> out;
  for (Money* m : all.Get(engine))
    if (!m->IsBeingDestroyed() && m->Object().ActiveInHierarchy()) out.push_back(m);
  return out;
}

// Money close by is picked up before anything else but a purchase or a repair; further away it
// comes after serving.
void Collect(Engine& engine, glm::vec3 player, std::vector<Autopilot::Offer>& out) {
  for (Money* m : MoneyInPlay(engine)) {
    if (!m->IsCollectable()) continue;
    Ref<Money> ref(m);
    Autopilot::Goal goal{"collect", m->GetTransform().Position(), [ref] { return !ref || !ref->IsCollectable(); }, 8, {}};
    goal.track = [ref] { return ref ? ref->GetTransform().Position() : glm::vec3(0); };
    const glm::vec3 d = m->GetTransform().Position() - player;
    out.push_back({goal, glm::length(glm::vec2(d.x, d.z)) < 4 ? 35 : 25});
  }
}

// The desk needs the player until a receptionist is hired for it.
bool Staffed(Engine& engine, const ReceptionDesk& desk) {
  for (Receptionist* r : Fixed<Receptionist>(engine))
    if (r->IsPurcharedWorker() && r->ReturnReceptionDesk() == &desk) return true;
  return false;
}

void Serve(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (ReceptionDesk* desk : Fixed<ReceptionDesk>(engine)) {
    if (Staffed(engine, *desk)) continue;
    const auto& queue = desk->ReturnQueue();
    if (queue.empty() || !queue.front() || !queue.front()->IsTargetNull()) continue;
    Ref<ReceptionDesk> ref(desk);
    Ref<AiController> first = queue.front();
    out.push_back({{"serve", ZoneOf(desk->Object(), "ReceptionDesk"),
                    [ref, first] { return !ref || ref->ReturnQueue().empty() || ref->ReturnQueue().front() != first; },
                    12, {}},
                   30});
  }
}

void Coach(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (TrainingArea* area : Fixed<TrainingArea>(engine)) {
    if (area->IsTraining() || area->IsNeededAiTrainer()) continue;
    Ref<TrainingArea> ref(area);
    out.push_back({{"coach", ZoneOf(area->Object(), "TrainingArea"),
                    [ref] { return !ref || !ref->Object().ActiveInHierarchy() || ref->IsTraining(); }, 15, {}},
                   20});
  }
}

void Repair(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (FixingArea* area : Fixed<FixingArea>(engine)) {
    if (area->IsFixed() || area->IsNeededAiPlumber()) continue;
    Ref<FixingArea> ref(area);
    out.push_back({{"repair", ZoneOf(area->Object(), "FixingArea"),
                    [ref] { return !ref || !ref->Object().ActiveInHierarchy() || ref->IsFixed(); }, 15, {}},
                   40});
  }
}

// A spot on offer that the wallet can pay off now: walk onto it and stand until it is built.
void Buy(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  auto* wallet = FixedOne<SaveProgression>(engine);
  if (!wallet) return;
  for (PurchareArea* spot : Fixed<PurchareArea>(engine)) {
    if (!spot->IsPurchareObjectActive() || spot->IsUnlcokedArea()) continue;
    if (wallet->ReturnMoney() < spot->ReturnUnlcokAreaCost()) continue;
    Ref<PurchareArea> ref(spot);
    Ref<SaveProgression> money(wallet);
    out.push_back({{"buy", ZoneOf(spot->Object(), "UnlockArea"),
                    [ref, money] { return !ref || ref->IsUnlcokedArea() || !money || money->ReturnMoney() <= 0; }, 20, {}},
                   50});
  }
}

// The cheapest purchase spot on offer, by what is left to pay; none when nothing is on offer.
const PurchareArea* CheapestSpot(Engine& engine) {
  const PurchareArea* cheapest = nullptr;
  for (PurchareArea* spot : Fixed<PurchareArea>(engine)) {
    if (!spot->IsPurchareObjectActive() || spot->IsUnlcokedArea()) continue;
    if (!cheapest || spot->ReturnUnlcokAreaCost() < cheapest->ReturnUnlcokAreaCost()) cheapest = spot;
  }
  return cheapest;
}

// A worker step is bought like a spot, cheapest first: when the wallet pays it and no spot on offer
// is cheaper, or once the wallet holds twice its price. Walk into the office, and when the panel is
// open, press the row.
void Hire(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  auto* wallet = FixedOne<SaveProgression>(engine);
  SceneObject* zone = engine.Find("Gym/UpgradeZone");
  if (!wallet || !zone) return;
  WorkerUpgrade* cheapest = nullptr;
  for (WorkerUpgrade* row : Fixed<WorkerUpgrade>(engine, true)) {
    if (row->ReturnButtonLvl() >= WorkerUpgrade::kSteps) continue;
    if (!cheapest || row->ReturnButtonCost() < cheapest->ReturnButtonCost()) cheapest = row;
  }
  if (!cheapest) return;
  const int32_t price = cheapest->ReturnButtonCost(), money = wallet->ReturnMoney();
  const PurchareArea* spot = CheapestSpot(engine);
  const bool cheapestThing = !spot || price <= spot->ReturnUnlcokAreaCost();
  if (money < price || (!cheapestThing && money < 2 * price)) return;
  Ref<WorkerUpgrade> row(cheapest);
  const int level = cheapest->ReturnButtonLvl();
  // Done once the step is bought; pressing while the panel shows the row is the purchase.
  out.push_back({{"hire", ZoneOf(*zone), [row, level] {
                    if (!row || row->ReturnButtonLvl() > level) return true;
                    if (row->Object().ActiveInHierarchy())
                      if (Button* b = row->m_Button.Get()) b->Press();
                    return row->ReturnButtonLvl() > level;
                  },
                  12, {}},
                 45});
}

// The tutorial's arrows: a step is walked to once its condition holds (the desk's first customer has
// paid, its spot is paid, its machine's first training is over), a training step also while its
// machine is in use so as to coach it, and a step without a condition at once. Until then the other
// jobs bring the condition about.
bool StepIsDue(Tutorial& step) {
  if (ReceptionDesk* desk = step.m_ReceptionDesk.Get()) return desk->IsFirstClientPaid();
  if (PurchareArea* spot = step.m_PurchareArea.Get()) return spot->IsPaidEnoughMoney();
  if (TrainingArea* area = step.m_TrainingArea.Get())
    return area->Object().ActiveInHierarchy() || area->IsFirstClientEndTraining();
  return true;
}

void FollowTutorial(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  for (Tutorial* step : Fixed<Tutorial>(engine)) {
    if (step->IsCompleted() || !StepIsDue(*step)) continue;
    Ref<Tutorial> ref(step);
    out.push_back({{"tutorial", ZoneOf(step->Object()), [ref] { return !ref || ref->IsCompleted(); }, 30, {}}, 55});
  }
}

// A money bag on the floor: walk onto it, stand until the panel offers it, and press the watch
// button (the ad itself is watched to its end by the sim's loop). When the panel does not open or
// the video does not come (nothing loaded, a display that failed), the panel is closed and the bag
// left alone for a while, so that the gym is not neglected for it.
double& BagGivenUpAt() {
  static double at = -1e9;
  return at;
}
const ProcessState::Resetter kBagReset("the autopilot's bag it gave up on", [] { BagGivenUpAt() = -1e9; });

void TakeBag(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  RewardManager* manager = FixedOne<RewardManager>(engine);
  if (!manager || !manager->IsRewardOut() || Time::GameTime() - BagGivenUpAt() < 60) return;
  Transform* bag = manager->ReturnRewardPosition();
  if (!bag || !manager->m_SpawnedReward || !manager->m_SpawnedReward->Object().ActiveInHierarchy()) return;
  Ref<RewardManager> ref(manager);
  auto pressedAt = std::make_shared<double>(-1);
  Engine* e = &engine;
  Autopilot::Goal goal{"bag", bag->Position(), [ref, pressedAt, e] {
                         if (!ref || !ref->IsRewardOut()) return true;  // paid
                         RewardPanel* panel = FixedOne<RewardPanel>(*e);
                         if (!panel || !panel->IsOpen()) return false;
                         if (*pressedAt < 0) {
                           *pressedAt = Time::GameTime();
                           panel->BagRewardButton();
                           return false;
                         }
                         if (AdSdk::Get().CurrentShow() || Time::GameTime() - *pressedAt < 2) return false;
                         // Pressed, and no video came: close the window and leave the bag.
                         panel->DiActivatePanel();
                         BagGivenUpAt() = Time::GameTime();
                         return true;
                       },
                       10};
  out.push_back({goal, 48});
}

// A door to the next gym of the list, open: walk through it before anything else (the gym this side
// is full). A door back to a gym already played is left alone: the bot plays the game forwards.
void Travel(Engine& engine, glm::vec3, std::vector<Autopilot::Offer>& out) {
  LevelLoader* loader = FixedOne<LevelLoader>(engine);
  if (!loader) return;
  for (Portal* portal : Fixed<Portal>(engine)) {
    if (portal->m_Level <= loader->ReturnLevel() || portal->IsTransiting()) continue;
    Ref<Portal> ref(portal);
    out.push_back({{"travel", ZoneOf(portal->Object()), [ref] { return !ref || ref->IsTransiting(); }, 30, {}}, 60});
  }
}

}  // namespace

void AutopilotJobs::RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  Autopilot::AddFinder(Buy);
  Autopilot::AddFinder(Hire);
  Autopilot::AddFinder(FollowTutorial);
  Autopilot::AddFinder(Repair);
  Autopilot::AddFinder(Serve);
  Autopilot::AddFinder(Coach);
  Autopilot::AddFinder(Collect);
  Autopilot::AddFinder(TakeBag);
  Autopilot::AddFinder(Travel);
}
