/*
 * Runs the game's tutorial objects in a test scene: a chain of step zones under one manager, the
 * starting money, the control hint and a pulsing button. The fixture builds the manager and ties
 * it to the save wrapper but does not place it. A test creates and links its steps first, then
 * places the manager's root and the player, and moves time on by frames. What a step would read
 * from the desk or the bench comes from two shared flags, so a test decides the moment at which a
 * condition turns true.
 */
#include <gtest/gtest.h>

#include "core/UIManager.h"
#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "economy/GameProgressionManager.h"
#include "content/prefabs/VisitPrefabs.h"
#include "economy/GrowthFixture.h"
#include "platform/ui/Input.h"
#include "player/PressMeAnimation.h"
#include "player/Tutorial.h"
#include "player/TutorialManager.h"
#include "player/Tutorials.h"
#include "player/MoneyTutorialAnimation.h"

namespace {

// What the steps read from the desk and the training place, set by the test.
struct Flags {
  bool deskPaid = false;
  bool training = false;
};

class TutorialTest : public GrowthFixture {
 protected:
  TutorialTest() {
    MakeCamera();
    SceneObject& m = GrowthPrefabs::TutorialManager(*scene, nullptr);
    // A fixed identifier, because Seed and Record address the manager's saved state by this same
    // name.
    m.GetComponent<SaveableEntity>()->SetUniqueIdentifier("tutorial");
    manager = m.GetComponent<TutorialManager>();
    manager->m_SavingWrapper = wrapper;
    manager->m_SaveableEntity = m.GetComponent<SaveableEntity>();
    root = &m;
  }
  // The game's step zone under the manager, away from the others; dormant steps start inactive. What
  // the steps read of the desk and the training place the test sets in the flags.
  Tutorial& Step(const std::string& name, glm::vec3 at, bool active) {
    SceneObject& o = GrowthPrefabs::TutorialStep(*scene, root);
    o.SetName(name);
    o.GetTransform().SetPosition(at);
    o.SetActive(active);
    auto& step = *o.GetComponent<Tutorial>();
    // Both readers look at the flags through the fixture at each call, so a test can change a flag
    // after the step is placed and the next read sees it. The desk and the training place passed
    // in are ignored.
    step.m_ReadFirstClientPaid = [this](ReceptionDesk&) { return flags.deskPaid; };
    step.m_ReadFirstClient = [this](TrainingArea&) { return flags.training; };
    return step;
  }
  // Sets the position outright, so zones lying between the old place and the new one are not
  // crossed. The three frames then give the engine time to notice the new overlap.
  void Walk(glm::vec3 to) {
    player->GetTransform().SetPosition(to);
    Steps(3);
  }

  TutorialManager* manager = nullptr;
  SceneObject* root = nullptr;
  Flags flags;
};

TEST_F(TutorialTest, TheChainWalksFromTheDeskToThePurchaseToTheFirstTraining) {
  // The game's desk and bench stay out of play: the steps only read them.
  auto& desk = *VisitPrefabs::ReceptionDesk(*scene, nullptr).GetComponent<ReceptionDesk>();
  auto& training = *VisitPrefabs::Equipment(*scene, nullptr, InteractiveObjectEnum::WeightBar_Bench)
                        .GetComponentInChildren<TrainingArea>(true);
  PurchareArea& spot = MakeSpot("spot", {10, 0, 0}, 20);
  spot.m_Tutorial = true;
  // There is no progression in this test to put the spot on offer, so the test does it by hand.
  spot.m_PurchareObjectActivated = true;
  engine.Place(spot.Object());

  Tutorial& toDesk = Step("ToDesk", {-10, 0, 0}, true);
  Tutorial& toSpot = Step("ToSpot", {10, 0, 0}, false);
  Tutorial& toBench = Step("ToBench", {0, 0, 10}, false);
  toDesk.m_ReceptionDesk = &desk;
  // Completing a step activates its targets, which is why ToSpot and ToBench start inactive. The
  // links run desk, spot, bench, and the last step reports to the manager instead of to another
  // step.
  toDesk.m_GameObjectsTargets = {&toSpot.Object()};
  toSpot.m_PurchareArea = &spot;
  toSpot.m_GameObjectsTargets = {&toBench.Object()};
  toBench.m_TrainingArea = &training;
  toBench.m_TutorialPassedTarget = manager;
  engine.Place(*root);
  // Over 20 units from all three zones, so that nothing completes before the first Walk.
  engine.Place(MakePlayer({0, 0, -20}));
  WireServices();
  Steps(2);

  // Standing in the zone is not enough: the step also waits for its reader to return true.
  Walk({-10, 0, 0});
  EXPECT_FALSE(toDesk.IsCompleted()) << "the first customer has not paid";
  flags.deskPaid = true;
  Steps(2);
  EXPECT_TRUE(toDesk.IsCompleted());
  EXPECT_TRUE(toSpot.Object().ActiveSelf());
  EXPECT_FALSE(rig->IsEnabled()) << "the camera shows what comes next";
  EXPECT_FALSE(joystick->IsEnabled());
  StepSeconds(3);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_TRUE(joystick->IsEnabled());
  EXPECT_FALSE(toDesk.Object().ActiveSelf()) << "a completed step shrinks away";

  wallet->m_Money = 20;
  // The position is set directly and not with Walk, whose three frames would pass unobserved; the
  // loop below has to look at the spot in the very frame in which the step completes.
  player->GetTransform().SetPosition({10, 0, 0});
  bool completedWhilePaid = true;
  // The limit of 200 frames turns a step that does not complete into a failed expectation instead
  // of an endless loop. In that case completedWhilePaid keeps its initial true, so IsCompleted is
  // checked on its own as well.
  for (int i = 0; i < 200 && !toSpot.IsCompleted(); ++i) {
    Steps(1);
    if (toSpot.IsCompleted()) completedWhilePaid = spot.IsPaidEnoughMoney();
  }
  EXPECT_TRUE(toSpot.IsCompleted());
  EXPECT_TRUE(completedWhilePaid) << "only once the whole price has left the wallet";
  StepSeconds(3);
  EXPECT_TRUE(spot.IsUnlcokedArea());

  Walk({0, 0, 10});
  EXPECT_FALSE(toBench.IsCompleted());
  flags.training = true;
  Steps(2);
  EXPECT_TRUE(toBench.IsCompleted());
  // Judged by its use, a true value here stands for a tutorial that has been passed: the last step
  // sets it, and a saved "True" makes the manager switch itself off after a restart.
  EXPECT_TRUE(manager->IsFirstPlay);
  EXPECT_EQ(Record("tutorial"), R"({"TutorialManager":{"FirstPlay":"True"}})");
}

// The tutorial's own purchase offers nothing by itself; its step hands the gym over to the
// progression, but only once the step's camera flight is back, so the two flights never share the
// camera. A step that flies nowhere hands over at once.
TEST_F(TutorialTest, ThePurchaseStepHandsTheGymOverWhenItsCameraIsBack) {
  // The round with the flight has to come first, since the second round destroys the camera rig
  // and nothing builds it again.
  for (const bool flies : {true, false}) {
    SCOPED_TRACE(flies ? "with a flight" : "without a camera to fly");
    auto& progression = MakeProgression();
    SceneObject& pm = progression.Object();
    PurchareArea& spot = MakeSpot("spot", {10, 0, 0}, 20);
    spot.m_Tutorial = true;
    PurchareArea& next = MakeSpot("next", {20, 0, 20}, 30);
    progression.m_ProgressLabels.push_back({&spot, {}});
    // The second spot lists the first as its requirement, so it can come on offer only through a
    // sweep made after the first is bought.
    progression.m_ProgressLabels.push_back({&next, {&spot}});
    engine.Place(spot.Object());
    engine.Place(next.Object());
    engine.Place(pm);
    Tutorial& toSpot = Step("ToSpot", {10, 0, 0}, true);
    toSpot.m_PurchareArea = &spot;
    toSpot.m_UnlockAreasTarget = &progression;
    toSpot.m_CameraMoveTime = 1;
    if (!flies) {
      engine.DestroyNow(rig->Object());
      // Cleared together with the object, so that the fixture does not keep a pointer to a
      // destroyed rig.
      rig = nullptr;
    }
    engine.Place(*root);
    engine.Place(MakePlayer({10, 0, -20}));
    WireServices();
    StepSeconds(3);  // the opening sweep offers the tutorial's spot
    ASSERT_TRUE(spot.IsPurchareObjectActive());

    wallet->m_Money = 20;
    player->GetTransform().SetPosition({10, 0, 0});
    for (int i = 0; i < 300 && !toSpot.IsCompleted(); ++i) Steps(1);
    ASSERT_TRUE(toSpot.IsCompleted());
    bool sweptDuringFlight = false;
    // 72 frames, or 1.2 seconds at 60 a second: a little longer than the step's m_CameraMoveTime
    // of 1, and watched frame by frame because a sweep could begin and end between two single
    // checks.
    for (int i = 0; i < 60 * 1.2f; ++i) {
      Steps(1);
      sweptDuringFlight |= progression.IsSweeping() || next.IsPurchareObjectActive();
    }
    // One comparison serves both rounds: with a flight no sweep may be seen in this window,
    // without one a sweep must be seen.
    EXPECT_EQ(sweptDuringFlight, !flies) << "the sweep waits for the step's camera, and only for it";
    StepSeconds(6);
    EXPECT_TRUE(spot.IsUnlcokedArea());
    EXPECT_TRUE(next.IsPurchareObjectActive()) << "what the tutorial's purchase opened is on offer";
    EXPECT_FALSE(manager->IsFirstPlay) << "handing over is not passing the tutorial";
    // Fresh objects for the next round.
    for (SceneObject* o : {&pm, &spot.Object(), &next.Object(), &toSpot.Object(), player}) engine.DestroyNow(*o);
  }
}

TEST_F(TutorialTest, AStepCompletesOnceThoughThePlayerStays) {
  Tutorial& step = Step("Step", {0, 0, 0}, true);
  int raised = 0;
  auto sub = step.m_GameObjects.Subscribe([&] { ++raised; });
  engine.Place(*root);
  // The player is placed inside the zone and stays there for 20 frames, so a step that fired per
  // frame would raise the event many times.
  engine.Place(MakePlayer({0, 0, 0}));
  Steps(20);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(step.GetComponent<Collider>()->IsEnabled());
}

TEST_F(TutorialTest, APassedTutorialIsGoneAfterARestart) {
  Seed("tutorial", R"({"TutorialManager":{"FirstPlay":"True"}})");
  Step("Step", {0, 0, 0}, true);
  engine.Place(*root);
  // The seeded record reaches the manager through Load, so the root has to be placed before it.
  wrapper->Load();
  Steps(1);
  EXPECT_FALSE(root->ActiveInHierarchy());
}

// Nothing is seeded or loaded here, which is what makes it a new game for the manager.
TEST_F(TutorialTest, ANewGameHidesWhatWaitsForTheTutorial) {
  SceneObject& later = Make("LaterStuff");
  manager->m_DisableTargets = {&later};
  int raised = 0;
  auto sub = manager->m_Disable.Subscribe([&] { ++raised; });
  engine.Place(*root);
  Steps(1);
  EXPECT_TRUE(root->ActiveInHierarchy());
  EXPECT_FALSE(later.ActiveSelf());
  EXPECT_EQ(raised, 1);
}

TEST_F(TutorialTest, TheStartingMoneyLandsAndThenTheFirstStepShows) {
  SceneObject& first = scene->CreateObject("First");
  first.SetActive(false);
  engine.Place(first);
  RegisterVisitPrefabs();  // the starting money is the game's money bundles
  SceneObject& host = GrowthPrefabs::StartingMoney(*scene, nullptr);
  auto& anim = *host.GetComponent<MoneyTutorialAnimation>();
  std::vector<SceneObject*> bundles;
  std::vector<glm::vec3> places;
  for (auto& b : anim.m_Money) {
    bundles.push_back(b.Get());
    // Read before the host is placed, because the animation moves the bundles from then on and
    // these are the positions they must come back to.
    places.push_back(b->GetTransform().Position());
  }
  // Without this check an empty list would make the loop below pass without testing a bundle, and
  // bundles[0] would be out of range.
  ASSERT_GE(bundles.size(), 3u);
  anim.m_FirstTutorial = &first;
  engine.Place(host);
  Steps(1);
  EXPECT_TRUE(bundles[0]->ActiveSelf());
  StepSeconds(1);
  for (size_t i = 0; i < bundles.size(); ++i) {
    EXPECT_NEAR(glm::distance(bundles[i]->GetTransform().Position(), places[i]), 0, 1e-4) << i;
    EXPECT_NEAR(bundles[i]->GetTransform().LocalScale().x, 1, 1e-4) << i;
  }
  EXPECT_FALSE(first.ActiveSelf());
  StepSeconds(1.6);
  EXPECT_TRUE(first.ActiveSelf());
}

TEST_F(TutorialTest, TheControlHintShowsAndHides) {
  SceneObject& holder = GrowthPrefabs::ControlHint(*scene, nullptr);
  engine.Place(holder);
  auto& tutorials = *holder.GetComponent<Tutorials>();
  SceneObject& hint = *tutorials.m_Tutorial.Get();
  ITutorialHints& port = tutorials;
  // Disabling comes before enabling, so the second check cannot pass merely because the hint
  // started out visible.
  port.DisablePillowControlTutorial();
  EXPECT_FALSE(hint.ActiveSelf());
  port.EnablePillowControlTutorial();
  EXPECT_TRUE(hint.ActiveSelf());
}

// On a desktop the first touch is as often a key: the first step taken with the keys hides the
// control hint as a press of the mouse does; a key that does not move the player leaves it.
TEST_F(TutorialTest, TheFirstStepWithTheKeysHidesTheControlHintAsATouchDoes) {
  SceneObject& holder = GrowthPrefabs::ControlHint(*scene, nullptr);
  engine.Place(holder);
  auto& tutorials = *holder.GetComponent<Tutorials>();
  gm->UIManagerReturn()->m_Tutorials = &tutorials;
  engine.Place(MakePlayer({0, 0, 0}));
  struct Case {
    const char* what;
    void (*press)();
    bool hides;
  } cases[] = {
      {"a press of the mouse", [] { Input::PointerPressed({500, 500}); }, true},
      {"W", [] { Input::SetKey(Key::W, true); }, true},
      {"the right arrow", [] { Input::SetKey(Key::Right, true); }, true},
      {"Space (the developer panel)", [] { Input::SetKey(Key::Space, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared in each round, so that a hint dismissed in one case can be shown again in the next.
    gm->m_IsDisableTutorial = false;
    gm->ActivateStartGame();
    Steps(2);
    ASSERT_TRUE(tutorials.m_Tutorial->ActiveSelf());
    Input::BeginFrame();
    c.press();
    Steps(1);
    EXPECT_EQ(!tutorials.m_Tutorial->ActiveSelf(), c.hides);
    // Lets go of the key. A W still held would hide the hint of the following case as well.
    Input::Reset();
    Steps(1);
  }
}

TEST_F(TutorialTest, APressMePulseRestartsWithoutGrowing) {
  SceneObject& button = scene->CreateObject("Button");
  button.AddComponent<PressMeAnimation>();
  engine.Place(button);
  for (int round = 0; round < 3; ++round) {
    // Breaks the pulse off part of the way, three times over. Switching the object off and on must
    // bring the scale back to exactly 1; taking the interrupted scale as the new base would let
    // the button grow round by round.
    StepSeconds(1.6);
    button.SetActive(false);
    button.SetActive(true);
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(1));
  }
  // The largest scale over 200 frames shows the base indirectly: a peak of 1.1 fits a base of 1,
  // while a base that had grown would peak higher.
  float biggest = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    biggest = std::max(biggest, button.GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(biggest, 1.1f, 0.01f);
}

}  // namespace
