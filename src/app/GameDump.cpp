/*
 * Turns the live scene objects and the ad layer's statics into the JSON sections of a scripted
 * run's snapshot. Each section is a function that takes the Engine and returns a fresh value;
 * registration hands them to ScriptRunner by name, and ScriptRunner::Dump calls them whenever a
 * script asks for a dump. The sections search the scenes anew on each call and keep no pointers in
 * between, so one registration also serves the sessions that follow a restart.
 */
#include "app/GameDump.h"

#include "app/PublisherDump.h"
#include "app/ScriptRunner.h"

#include <algorithm>

#include "core/GameManager.h"
#include "economy/RewardManager.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Time.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleAds.h"
#include "content/prefabs/VisitPrefabs.h"
#include "customers/AiController.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ReceptionDesk.h"
#include "customers/TvPanelManager.h"
#include "economy/Label.h"
#include "economy/Money.h"
#include "economy/PurchareArea.h"
#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"
#include "staff/PlumberAiController.h"
#include "staff/Receptionist.h"
#include "staff/TrainerAiController.h"
#include "player/Tutorial.h"
#include "player/TutorialManager.h"

namespace {

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// state added later. Until it is listed here, such a state is written as "?".
const char* StateName(AiControllerStates s) {
  switch (s) {
    case AiControllerStates::EnterGym: return "EnterGym";
    case AiControllerStates::WaitUnusuableObjectFix: return "WaitUnusuableObjectFix";
    case AiControllerStates::StartActivitie: return "StartActivitie";
    case AiControllerStates::LoopActivitie: return "LoopActivitie";
    case AiControllerStates::EndActivitie: return "EndActivitie";
    case AiControllerStates::LeaveGym: return "LeaveGym";
  }
  return "?";
}

Json Position(const SceneObject& o) {
  const glm::vec3 p = o.GetTransform().Position();
  return Json::array({p.x, p.y, p.z});
}

// The queues of the desks run together in one flat list, with no mark of where one desk ends.
// Empty slots are skipped, so an index here is not a slot number: slots [A, empty, B] give [A, B].
Json Queue(Engine& engine) {
  Json out = Json::array();
  for (ReceptionDesk* desk : engine.FindObjectsOfType<ReceptionDesk>())
    for (auto& c : desk->ReturnQueue())
      if (c) out.push_back(c->Object().Path());
  return out;
}

Json Customers(Engine& engine) {
  Json out = Json::array();
  for (AiController* c : engine.FindObjectsOfType<AiController>()) {
    Json j = {{"name", c->Object().Path()}, {"state", StateName(c->ReturnState())}, {"position", Position(c->Object())}};
    // A customer without an activity object gets no "equipment" key at all, so a reader must test
    // for the key, not for null.
    if (auto* e = c->ReturnInteractiveActivitie()) j["equipment"] = e->Object().Path();
    j["leaving"] = c->ReturnIsleavingGym();
    out.push_back(j);
  }
  return out;
}

Json Machines(Engine& engine) {
  Json out = Json::array();
  for (InteractiveEnvironment* e : engine.FindObjectsOfType<InteractiveEnvironment>())
    out.push_back({{"name", e->Object().Path()},
                   {"kind", VisitPrefabs::EquipmentName(e->ReturnObjectTypeName())},
                   {"used", e->IsUsingEnvironment()},
                   {"broken", e->IsItemUnusuable()}});
  return out;
}

// Bundles that cannot be collected at the moment are left out, so the values need not add up to
// all the money in the scene.
Json MoneyOnTheFloor(Engine& engine) {
  Json out = Json::array();
  for (Money* m : engine.FindObjectsOfType<Money>())
    if (m->IsCollectable()) out.push_back({{"value", m->ReturnMoneyValue()}, {"position", Position(m->Object())}});
  return out;
}

// The kind is the enumerator's number, so reordering the label enumeration changes what scripts
// read here.
Json Labels(Engine& engine) {
  Json out = Json::array();
  for (Label* l : engine.FindObjectsOfType<Label>())
    if (l->IsUsingLabel()) out.push_back({{"kind", static_cast<int>(l->ReturnLabelEnum())}, {"position", Position(l->Object())}});
  return out;
}

Json Spots(Engine& engine) {
  Json out = Json::array();
  // "paid" is derived by taking ReturnUnlcokAreaCost as the part still owed: a cost of 100 with 30
  // left gives 70. "onOffer" needs an active spot that is not yet unlocked, so it is false for
  // every unlocked one.
  for (PurchareArea* p : engine.FindObjectsOfType<PurchareArea>(true))
    out.push_back({{"name", p->Object().Path()},
                   {"cost", p->ReturnPurchareCost()},
                   {"paid", p->ReturnPurchareCost() - p->ReturnUnlcokAreaCost()},
                   {"onOffer", p->IsPurchareObjectActive() && !p->IsUnlcokedArea()},
                   {"unlocked", p->IsUnlcokedArea()}});
  return out;
}

// The first game's walk-through: passed or not, and each step shown or done.
Json TutorialState(Engine& engine) {
  Json out = Json::object();
  // Without a manager "passed" is missing, while "steps" is written in any case, as an empty list
  // when there are no steps.
  if (auto* manager = engine.FindObjectOfType<TutorialManager>(true)) out["passed"] = manager->IsFirstPlay;
  Json steps = Json::array();
  for (Tutorial* t : engine.FindObjectsOfType<Tutorial>(true))
    steps.push_back({{"name", t->Object().Name()}, {"shown", t->Object().ActiveInHierarchy()}, {"completed", t->IsCompleted()}});
  out["steps"] = steps;
  return out;
}

// The television over the reception: the people it counts in the gym and the free training places,
// as counted and as shown on its screen.
Json Television(Engine& engine) {
  Json out = Json::object();
  if (auto* tv = engine.FindObjectOfType<TvPanelManager>(true)) {
    out["people"] = tv->ReturnPeopleIndex();
    out["freePlaces"] = tv->ReturnFreeTrainingSpotIndex();
    // The screen's text is a separate value from the count above, so a dump can show the two
    // apart. The key is missing when the panel has no text widget.
    if (Text* t = tv->m_PeopleText.Get()) out["peopleShown"] = t->text;
  }
  return out;
}

// One template serves all three worker classes. The requires test compiles the target lookup only
// for a class that has ReturnTarget, so a class without it still builds; a null target leaves the
// key out.
template <class W>
Json Worker(W* w, int state) {
  Json j = {{"name", w->Object().Path()}, {"hired", w->IsPurcharedWorker()}, {"level", w->ReturnLevelWorker()}};
  // A negative state means that the worker has none to report; the receptionists are passed -1 for
  // this.
  if (state >= 0) j["state"] = state;
  if constexpr (requires { w->ReturnTarget(); })
    if (SceneObject* t = w->ReturnTarget()) j["target"] = t->Path();
  return j;
}

// Receptionists come first, then trainers, then plumbers. No field names the class, and "state" is
// the bare number of that class's own enumeration value.
Json Workers(Engine& engine) {
  Json out = Json::array();
  for (auto* w : engine.FindObjectsOfType<Receptionist>(true)) out.push_back(Worker(w, -1));
  for (auto* w : engine.FindObjectsOfType<TrainerAiController>(true)) out.push_back(Worker(w, static_cast<int>(w->ReturnState())));
  for (auto* w : engine.FindObjectsOfType<PlumberAiController>(true)) out.push_back(Worker(w, static_cast<int>(w->ReturnState())));
  return out;
}

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

// The advertisements: what is loaded, what is on screen, when each kind last showed, how long each
// interstitial gate still holds, the banner and the money bag.
Json Ads(Engine& engine) {
  AdSdk& sdk = AdSdk::Get();
  const double now = Time::GameTime();
  Json out = Json::object();
  out["sdkInitialized"] = OrvaleAds::sdkInitialized;
  out["consentSettled"] = OrvaleAds::gdprDone;
  out["loaded"] = {{"interstitial", sdk.IsInterstitialReady(OrvaleAds::_interstitialAdUnits)},
                   {"rewarded", sdk.IsRewardedAdReady(OrvaleAds::_rewardedVideoAdUnits)}};
  out["loading"] = {{"interstitial", OrvaleAds::interstitialFetching}, {"rewarded", OrvaleAds::rewardedFetching}};
  // "showing" is written as null when no ad is up, so the key is present in every dump, unlike
  // "bag" below.
  if (const AdSdk::Showing* show = sdk.CurrentShow()) {
    out["showing"] = {{"format", FormatName(show->format)},
                      {"placement", show->info.placement},
                      {"network", show->info.networkName},
                      {"secondsLeft", sdk.SecondsLeft()},
                      {"closeButton", sdk.CanClose()}};
  } else {
    out["showing"] = nullptr;
  }
  // These are moments on the game clock rather than elapsed times, as the gates below show by
  // adding an interval to them and subtracting the current time.
  out["lastShown"] = {{"interstitial", OrvaleAds::timeSinceLastInterstitial},
                      {"rewarded", OrvaleAds::timeSinceLastRewarded}};
  // Gives the seconds until a gate opens, never below zero. With since 40 and interval 30, it
  // returns 15 at time 55 and 0 at time 80.
  auto left = [now](float since, float interval) { return std::max(0.0, static_cast<double>(since + interval) - now); };
  // The first three gates are seconds left; "fromLevel" is the configured level and does not count
  // down.
  out["gates"] = {{"afterStart", left(OrvaleAds::gameStartTime, OrvaleAds::timeAfterStart)},
                  {"afterInterstitial", left(OrvaleAds::timeSinceLastInterstitial, OrvaleAds::timeBetweenInterstitials)},
                  {"afterRewarded", left(OrvaleAds::timeSinceLastRewarded, OrvaleAds::timeAfterRewarded)},
                  {"fromLevel", Orvale::remoteConfig.InterstitialFromLevel}};
  out["banner"] = {{"showing", sdk.IsBannerVisible()}, {"filled", sdk.IsBannerFilled()}, {"noads", Orvale::noads}};
  out["adsSwitchOff"] = GameManager::m_IsAdShowDisable;
  // The search yields nothing when the loaded scenes have no RewardManager, and then the dump has
  // no "bag".
  if (auto* manager = engine.FindObjectOfType<RewardManager>(true)) {
    out["bag"] = {{"out", manager->IsRewardOut()}, {"waited", manager->m_SpawnTime}, {"multiplier", manager->m_Multiplaier}};
  }
  const auto& t = OrvaleAds::tally;
  out["interstitialsShown"] = t.interstitialsShown;
  out["rewardedStarted"] = t.rewardedStarted;
  out["rewardedPaid"] = t.rewardedPaid;
  out["revenue"] = t.revenueForwarded;
  return out;
}

}  // namespace

// Each ScriptRunner calls this from its constructor, so the static flag makes later calls do
// nothing. A new section needs a line here, and its name must differ from the others, because a
// repeated name replaces the earlier section.
void GameDump::RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptRunner::AddDumpSection("queue", Queue);
  ScriptRunner::AddDumpSection("customers", Customers);
  ScriptRunner::AddDumpSection("machines", Machines);
  ScriptRunner::AddDumpSection("money", MoneyOnTheFloor);
  ScriptRunner::AddDumpSection("labels", Labels);
  ScriptRunner::AddDumpSection("spots", Spots);
  ScriptRunner::AddDumpSection("workers", Workers);
  ScriptRunner::AddDumpSection("tutorial", TutorialState);
  ScriptRunner::AddDumpSection("tv", Television);
  ScriptRunner::AddDumpSection("ads", Ads);
  // State takes no engine, so the lambda adapts it to the signature that the section table
  // expects.
  ScriptRunner::AddDumpSection("publisher", [](Engine&) { return PublisherDump::State(); });
}
