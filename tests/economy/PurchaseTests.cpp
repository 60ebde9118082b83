/*
 * Runs the buying of priced spots from the first coin to the finished unlock, then the same spots
 * brought back from saved records. Coins leave the wallet and are recorded as soon as they are
 * taken, but a spot unlocks only when the flying bundles arrive; many checks look at the gap
 * between those two moments. Unlocking then builds an object, hires a worker or opens a group of
 * further spots. The restore tests seed a record, place the spot, load, and step a little, which
 * covers games closed at any of these stages. Price labels, coin rounding and the unlock counter
 * have small tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "economy/BuildSurfaceNavmesh.h"
#include "economy/GameProgressionManager.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/LabelText.h"
#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "platform/anim/Tweens.h"
#include "platform/nav/Navigation.h"
#include "platform/ui/Widgets.h"
#include "economy/UnlockPurchares.h"
#include "economy/Unlockobecjtcount.h"
#include "content/prefabs/VisitPrefabs.h"
#include "economy/GrowthFixture.h"
#include "economy/IWorkerStats.h"
#include "support/BuiltInTexts.h"

namespace {

// The game's price labels: the manager hands out labels of the kinds a spot asks for; a bar label
// kind has no template among them.
class LabelManagerTest : public EngineFixture {
 protected:
  LabelManagerTest() {
    UseBuiltInTexts();
    SceneObject& o = GrowthPrefabs::PriceLabels(*scene, nullptr);
    manager = o.GetComponent<LabelManager>();
    engine.Place(o);
  }
  static LabelText& TextOf(Label& l) { return *l.GetComponent<LabelText>(); }
  Tweens tweens{engine};
  LabelManager* manager = nullptr;
};

TEST_F(LabelManagerTest, LabelsOfAKindAreSharedOutOneEachAndReusedOnceGivenBack) {
  Label* a = manager->ReturnLabel(LabelEnum::UnlockAreaLabel);
  Label* b = manager->ReturnLabel(LabelEnum::UnlockAreaLabel);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "two spots asking for one kind get two labels";
  EXPECT_TRUE(a->IsUsingLabel() && a->Object().ActiveSelf());
  EXPECT_EQ(a->Object().Parent(), &manager->Object());
  // The amount serves as a mark: finding 250 again later shows that the label was reused with its
  // text untouched.
  TextOf(*a).SetText(250);
  a->NotUsing();
  EXPECT_FALSE(a->Object().ActiveSelf());
  Label* shower = manager->ReturnLabel(LabelEnum::UnlockShowerLabel);
  EXPECT_NE(shower, a) << "a free label of another kind is not handed out";
  EXPECT_EQ(shower->ReturnLabelEnum(), LabelEnum::UnlockShowerLabel);
  Label* again = manager->ReturnLabel(LabelEnum::UnlockAreaLabel);
  EXPECT_EQ(again, a) << "the one given back is reused before a new one is made";
  EXPECT_TRUE(again->Object().ActiveSelf());
  EXPECT_EQ(TextOf(*again).m_Text->text, "250") << "it keeps its last text until its new user sets one";
  // Two area labels and one shower label; the reused one added no child.
  EXPECT_EQ(manager->Object().ChildCount(), 3u);
}

TEST_F(LabelManagerTest, AKindWithoutATemplateGivesNoLabelAndSaysSo) {
  // The capture has to exist before the request, or the error would be logged unseen.
  LogCapture log;
  EXPECT_EQ(manager->ReturnLabel(LabelEnum::FixBarLabel), nullptr);
  EXPECT_TRUE(log.Contains("no label template of kind 6", LogLevel::Error));
}

TEST_F(LabelManagerTest, PulsesInQuickSuccessionEndAtTheTextsOwnSize) {
  // The game's price label with its amount drawn at twice the size, so that a pulse ending at the
  // unit size shows.
  SceneObject& label = manager->m_PrefebLabels.front().build(*scene, nullptr);
  LabelText& text = *label.GetComponent<LabelText>();
  Transform& number = text.m_TextObject->GetTransform();
  number.SetLocalScale(glm::vec3(2));
  engine.Place(label);
  text.AnimateTextObject();
  // The peak is sampled over the whole pulse: at a base size of 2 it may reach 2 * 1.15 = 2.3, and
  // after these six frames the text is back at 2.
  float biggest = 0;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    biggest = std::max(biggest, number.LocalScale().x);
  }
  EXPECT_GT(biggest, 2.1f) << "a pulse swells the text";
  EXPECT_LE(biggest, 2 * 1.15f + 1e-4f) << "to at most 1.15 times its size";
  EXPECT_NEAR(number.LocalScale().x, 2, 1e-5f) << "and puts it back";
  // Each pulse starts one frame after the last, while that one is still running. If a pulse took
  // the current size as its base, a swollen 2.3 could grow to 2.3 * 1.15 = 2.645 and the text
  // would creep upwards.
  for (int i = 0; i < 5; ++i) {
    text.AnimateTextObject();
    Frames(1);
    EXPECT_LE(number.LocalScale().x, 2 * 1.15f + 1e-4f) << "pulses on pulses never grow it";
  }
  Frames(10);
  EXPECT_NEAR(number.LocalScale().x, 2, 1e-5f);
}

// Counts the calls instead of setting a flag, so a worker hired twice fails a test just as one
// never hired does.
class Hire : public Component, public IWorkerStats {
 public:
  void Upgrade() override { ++upgrades; }
  int upgrades = 0;
};

class PurchaseTest : public GrowthFixture {
 protected:
  // A spot at the origin with the player standing on it, everything in play.
  PurchareArea& StandOnSpot(float cost, int money, bool withObject = true) {
    // The spot's name is also the key of its saved record, which is why tests read it back with
    // Record("spot").
    PurchareArea& spot = MakeSpot("spot", {0, 0, 0}, cost, withObject);
    spot.m_PurchareObjectActivated = true;
    engine.Place(spot.Object());
    engine.Place(MakePlayer({0, 0, 0}));
    wallet->m_Money = money;
    return spot;
  }
  // The unlock count is static and not tied to one test's objects, so tests compare against the
  // value found at the start and not against zero.
  int levelBefore = GameManager::m_HowMuchObjectUnlocked;
};

// Where standing on a spot counts: the player's body anywhere on the outline drawn round the marker,
// a little past the marker's own edge; well beyond it, nothing is paid.
TEST_F(PurchaseTest, APlayerStoppingWithItsBodyOnTheSpotsOutlinePaysAndOneBeyondItDoesNot) {
  struct Case {
    const char* where;
    glm::vec3 at;
    bool pays;
  } cases[] = {
      {"just past the marker's edge", {1.7f, 0, 0}, true},
      {"on the outline's corner", {1.6f, 0, -1.6f}, true},
      {"a stride beyond the outline", {2.1f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PurchareArea& spot = MakeSpot(std::string("spot ") + c.where, {10, 0, 10}, 20);
    spot.m_PurchareObjectActivated = true;
    engine.Place(spot.Object());
    SceneObject& p = MakePlayer(glm::vec3(10, 0, 10) + c.at);
    engine.Place(p);
    wallet->m_Money = 50;
    StepSeconds(1);
    EXPECT_EQ(spot.m_PaidMoney > 0, c.pays);
    // Player and spot both go before the next case, which builds its pair at the same place; a
    // leftover spot would take coins from the shared wallet. The spot names differ too, so no case
    // meets another's record.
    engine.DestroyNow(p);
    engine.DestroyNow(spot.Object());
    Steps(1);
  }
}

TEST_F(PurchaseTest, StandingStillPaysInStepsUntilTheSpotUnlocksAndBuilds) {
  PurchareArea& spot = StandOnSpot(50, 100);
  SceneObject& machine = *spot.m_UnlockObject;
  // Noted before any payment, because the finished machine must end up here at full size even
  // though it has been detached from its spot.
  const glm::vec3 rest = machine.GetTransform().Position();
  Steps(1);
  EXPECT_EQ(LabelOf(spot), "50");
  StepSeconds(0.5);
  EXPECT_GT(spot.m_PaidMoney, 0);
  EXPECT_LT(spot.m_PaidMoney, 50) << "coins leave in steps, not at once";
  // What left the wallet equals what the spot received, even in the middle of the payment: no coin
  // is lost or counted twice.
  EXPECT_EQ(Money() + static_cast<int>(spot.m_PaidMoney), 100);
  StepSeconds(4);
  EXPECT_EQ(Money(), 50);
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_FALSE(spot.Object().ActiveSelf()) << "a bought spot hides";
  EXPECT_TRUE(machine.ActiveInHierarchy());
  EXPECT_EQ(machine.Parent(), nullptr);
  EXPECT_NEAR(machine.GetTransform().LocalScale().x, 1, 1e-4);
  EXPECT_NEAR(glm::distance(machine.GetTransform().Position(), rest), 0, 1e-3);
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore + 1) << "counted once";
  EXPECT_EQ(Record("spot"), R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"50"}})");
  EXPECT_EQ(LabelOf(spot), "0");
  // Giving the label back lets the manager hand it to another spot.
  EXPECT_FALSE(spot.ReturnLabel()->IsUsingLabel()) << "the label goes back to the manager";
}

TEST_F(PurchaseTest, TheBuiltObjectIsCutOutOfTheWalkableFloor) {
  Navigation nav{engine};
  nav.Mesh().AddFloorRect({0, 0, 0}, {20, 20});
  // The floor is built while the machine is not yet out, so its place starts walkable; the later
  // check then shows that the unlock itself cut the hole.
  ASSERT_TRUE(nav.Mesh().Build());
  PurchareArea& spot = StandOnSpot(10, 100);
  spot.m_UnlockObject->GetTransform().SetLocalPosition({4, 0, 4});
  EXPECT_TRUE(nav.Mesh().IsOnMesh({4, 0, 4}));
  StepSeconds(3);
  ASSERT_TRUE(spot.IsUnlcokedArea());
  EXPECT_FALSE(nav.Mesh().IsOnMesh({4, 0, 4})) << "walkers go round the new machine";
  // The opposite corner stays walkable, so the floor has lost a hole and not its whole surface.
  EXPECT_TRUE(nav.Mesh().IsOnMesh({-4, 0, -4}));
}

TEST_F(PurchaseTest, AMachineInTheGymFromTheStartIsCutOutBeforeTheFloorIsBuilt) {
  Navigation nav{engine};
  nav.Mesh().AddFloorRect({0, 0, 0}, {20, 20});
  SceneObject& machine = GrowthPrefabs::BuiltObject(*scene, nullptr);
  machine.SetActive(true);  // in the gym from the start
  machine.GetTransform().SetPosition({-3, 0, 2});
  // Placed before Build(), the reverse of the test above: here the obstacle has to be known when
  // the floor is first made.
  engine.Place(machine);
  ASSERT_TRUE(nav.Mesh().Build());
  EXPECT_FALSE(nav.Mesh().IsOnMesh({-3, 0, 2}));
  EXPECT_TRUE(nav.Mesh().IsOnMesh({3, 0, -2}));
}

TEST_F(PurchaseTest, TheBundlesComeFromTheMoneyPoolCannotBePickedUpAndGoBack) {
  SceneObject& p = VisitPrefabs::MoneyPool(*scene, nullptr);
  auto& pool = *p.GetComponent<MoneyObjectPool>();
  engine.Place(p);
  PurchareArea& spot = StandOnSpot(40, 100);
  payer->m_MoneyObjectPool = &pool;  // as the game's scene builder hands the player's payer the pool
  bool sawFlying = false, collectable = false;
  // Looked at after each step, since bundles are out only during their flight; a single enabled
  // collider in any step is enough to fail.
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    // The leading :: is needed to reach the class, because plain Money in these tests is the
    // fixture's function that returns the wallet's amount.
    for (auto* m : engine.FindObjectsOfType<::Money>()) {
      sawFlying = true;
      collectable |= m->m_Collider->IsEnabled();
    }
  }
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_TRUE(sawFlying);
  EXPECT_FALSE(collectable) << "a bundle paid into a spot is never picked up again";
  EXPECT_EQ(pool.ReturnCreatedCount(), MoneyObjectPool::kStartCount) << "reused, not made anew";
  // The count above rules out extra bundles; this makes sure that none of the pooled ones was left
  // switched on after its flight.
  for (auto& m : pool.ReturnMoneyList()) EXPECT_FALSE(m->Object().ActiveSelf());
}

// Nothing here asks for a save, yet both records must match the live amounts. If only one side
// were written, a game closed at this point would lose coins or give them back.
TEST_F(PurchaseTest, EveryCoinTakenIsOnTheSpotsRecordAtOnce) {
  PurchareArea& spot = StandOnSpot(500, 1000);
  StepSeconds(0.3);
  ASSERT_GT(spot.m_PaidMoney, 0);
  // The expected text goes through TextFormat::Float because the paid amount is a float and has to
  // be spelled as in the record.
  EXPECT_EQ(Record("spot"), "{\"PurchareArea\":{\"IsPurchare\":\"False\",\"MoneyPaid\":\"" +
                                TextFormat::Float(spot.m_PaidMoney) + "\"}}");
  EXPECT_EQ(WalletRecord(), "{\"SaveProgression\":{\"MoneyCount\":\"" + std::to_string(Money()) + "\"}}");
}

TEST_F(PurchaseTest, RunningOverASpotPaysNothing) {
  PurchareArea& spot = StandOnSpot(50, 100);
  mover->m_RunAnimationTransition = 0.5f;
  for (int i = 0; i < 50; ++i) {
    // Written again before each step, so every step starts with a running player whatever the step
    // before did to the value.
    mover->m_RunAnimationTransition = 0.5f;
    Steps(1);
  }
  EXPECT_EQ(spot.m_PaidMoney, 0);
  EXPECT_EQ(Money(), 100);
}

// The wallet is smaller than the price: both coins go in, the label drops to 50 - 2 = 48, and the
// remaining time takes nothing and does not unlock the spot.
TEST_F(PurchaseTest, ALastFewCoinsArePaidAndThenNothing) {
  PurchareArea& spot = StandOnSpot(50, 2);
  StepSeconds(2);
  EXPECT_EQ(spot.m_PaidMoney, 2);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(LabelOf(spot), "48");
  EXPECT_FALSE(spot.IsUnlcokedArea());
}

TEST_F(PurchaseTest, ManyBundlesInFlightUnlockWithTheLastAndTheLabelNeverGoesNegative) {
  PurchareArea& spot = StandOnSpot(12, 100);
  payer->m_SpawnTimeMoneyMax = 0;  // a payment every step: several bundles fly at once
  // Four steps are enough to pay all 12 coins while the bundles are still in the air, which
  // separates paid in full from unlocked.
  Steps(4);
  EXPECT_EQ(spot.m_PaidMoney, 12);
  EXPECT_FALSE(spot.IsUnlcokedArea()) << "paid, but the coins have not arrived";
  // These steps cover the arrivals. A label that subtracted a bundle too many would fall below
  // zero and begin with a minus sign.
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    EXPECT_NE(LabelOf(spot).front(), '-');
  }
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore + 1);
}

// The spots are 2 apart, so at x = 1 the player touches both, and at x = -0.5 it is 2.5 from b and
// out of its reach but still on a.
TEST_F(PurchaseTest, CoinsGoOnlyIntoTheSpotUnderfoot) {
  PurchareArea& a = MakeSpot("a", {0, 0, 0}, 500);
  PurchareArea& b = MakeSpot("b", {2, 0, 0}, 500);
  a.m_PurchareObjectActivated = b.m_PurchareObjectActivated = true;
  engine.Place(a.Object());
  engine.Place(b.Object());
  engine.Place(MakePlayer({0, 0, 0}));
  wallet->m_Money = 1000;
  Steps(2);
  player->GetTransform().SetPosition({1, 0, 0});  // on both; b entered last
  StepSeconds(0.5);
  const float paidB = b.m_PaidMoney;
  EXPECT_GT(paidB, 0);
  player->GetTransform().SetPosition({-0.5f, 0, 0});  // off b, still on a
  Steps(1);
  // Read after the step in which the player leaves b, so the growth checked below comes from
  // standing on a alone.
  const float paidA = a.m_PaidMoney;
  StepSeconds(0.5);
  EXPECT_EQ(b.m_PaidMoney, paidB) << "nothing goes into a spot the player has left";
  EXPECT_GT(a.m_PaidMoney, paidA);
  // Across both spots and the wallet the 1000 coins still add up, so the switch between spots
  // drops none.
  EXPECT_EQ(Money() + static_cast<int>(a.m_PaidMoney + b.m_PaidMoney), 1000);
}

// The player never leaves a, so there is no new entry to restart the payment: once b is bought and
// hidden, a has to take over from the contact that already exists.
TEST_F(PurchaseTest, BuyingOneOfTwoOverlappingSpotsGoesOnToTheOther) {
  PurchareArea& a = MakeSpot("a", {0, 0, 0}, 500);
  PurchareArea& b = MakeSpot("b", {2, 0, 0}, 10);
  a.m_PurchareObjectActivated = b.m_PurchareObjectActivated = true;
  engine.Place(a.Object());
  engine.Place(b.Object());
  engine.Place(MakePlayer({0, 0, 0}));
  wallet->m_Money = 1000;
  Steps(2);
  const float paidA = a.m_PaidMoney;
  player->GetTransform().SetPosition({1, 0, 0});  // b entered last
  StepSeconds(3);
  ASSERT_TRUE(b.IsUnlcokedArea());
  // The baseline is read only after b is bought; coins that went into a before that cannot satisfy
  // the check.
  const float afterB = a.m_PaidMoney;
  StepSeconds(1);
  EXPECT_GT(a.m_PaidMoney, afterB) << "the spot still underfoot takes the next coins";
  EXPECT_GE(afterB, paidA);
}

// The request hangs on coins paid during the visit, not on leaving as such: the second visit
// crosses the spot at a run, pays nothing and asks for nothing.
TEST_F(PurchaseTest, LeavingAfterPayingAsksForOneInterstitial) {
  PurchareArea& spot = StandOnSpot(500, 1000);
  StepSeconds(0.3);
  ASSERT_GT(spot.m_PaidMoney, 0);
  player->GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_EQ(Orvale::interstitialRequests, 1);
  player->GetTransform().SetPosition({0, 0, 0});
  mover->m_RunAnimationTransition = 1;  // walks over it without stopping
  Steps(1);
  player->GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_EQ(Orvale::interstitialRequests, 1) << "nothing paid in between";
}

// The first payment step of a spot: 5 coins while 100 or fewer are owed, 5 % of the debt below 1000,
// 1 % from 1000 on, never more than is owed or in the wallet.
TEST_F(PurchaseTest, TheFirstStepTakesItsShareOfTheDebtWithinTheWallet) {
  struct Case {
    float owed;
    int wallet;
    int paid;
  } cases[] = {{3, 100, 3},          {100, 1000, 5},      {101, 1000, 5},    {999, 1000, 49},
               {1000, 5000, 10},     {1500, 5000, 15},    {50, 2, 2},        {2000000000.0f, 2000000000, 20000000}};
  SceneObject& player = MakePlayer({0, 0, 0});
  engine.Place(player);
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owed << " owed, " << c.wallet << " in the wallet");
    // Each case moves 10 further on, out of reach of the spots left behind, and the new x also
    // gives the spot a name and record of its own.
    x += 10;
    PurchareArea& spot = MakeSpot("spot" + std::to_string(static_cast<int>(x)), {x, 0, 0}, c.owed);
    spot.m_PurchareObjectActivated = true;
    engine.Place(spot.Object());
    wallet->m_Money = c.wallet;
    player.GetTransform().SetPosition({x, 0, 0});
    // Stops at the first step that takes coins, so exactly one payment is measured; the limit of
    // 200 keeps a spot that never pays from hanging the test.
    for (int i = 0; i < 200 && spot.m_PaidMoney == 0; ++i) Steps(1);
    EXPECT_EQ(static_cast<int>(spot.m_PaidMoney), c.paid);
    EXPECT_EQ(Money(), c.wallet - c.paid);
  }
  // The wallet emptied by the last step but one: the next step takes nothing.
  PurchareArea& last = MakeSpot("broke", {x + 10, 0, 0}, 50);
  last.m_PurchareObjectActivated = true;
  engine.Place(last.Object());
  wallet->m_Money = 2;
  player.GetTransform().SetPosition({x + 10, 0, 0});
  StepSeconds(2);
  EXPECT_EQ(static_cast<int>(last.m_PaidMoney), 2);
  EXPECT_EQ(Money(), 0);
}

// A spot that opens a group of further spots reports an item built, not an area.
TEST_F(PurchaseTest, BuyingASpotWithAGroupSendsItemBuilded) {
  std::vector<std::pair<std::string, std::string>> events;
  auto sub = Orvale::OnEventRequested.Subscribe([&](const std::string& name, int32_t, int32_t, const std::string& context) {
    events.emplace_back(name, context);
  });
  SceneObject& g = MakeGroup("group");
  auto& group = *g.GetComponent<UnlockPurchares>();
  MakeSpot("next", {5, 0, 0}, 10, true, &g);
  engine.Place(g);
  PurchareArea& spot = MakeSpot("spot", {0, 0, 0}, 20);
  spot.m_UnlockPurchares = &group;
  spot.m_PurchareObjectActivated = true;
  engine.Place(spot.Object());
  engine.Place(MakePlayer({0, 0, 0}));
  // 70 in the wallet less the price of 20 gives the totalCash of 50 expected below, so the event
  // carries the balance after the purchase.
  wallet->m_Money = 70;
  StepSeconds(4);
  ASSERT_TRUE(spot.IsUnlcokedArea());
  int built = 0;
  for (auto& [name, context] : events) {
    EXPECT_NE(name, "Area Unlocked");
    if (name != "Item Builded") continue;
    ++built;
    // Only the start and the end of the context are compared; the value after itemBuilded is left
    // open.
    EXPECT_EQ(context.rfind("{\"itemBuilded\":", 0), 0u) << context;
    EXPECT_TRUE(context.ends_with(", \"cashAmount\":20, \"totalCash\":50}")) << context;
  }
  EXPECT_EQ(built, 1);
}

TEST_F(PurchaseTest, BuyingSendsTheAnalyticsEvent) {
  std::vector<std::string> events;
  auto sub = Orvale::OnEventRequested.Subscribe(
      [&](const std::string& name, int32_t, int32_t, const std::string& context) { events.push_back(name + " " + context); });
  // A spot without a group reports an area: price 10, and 30 - 10 = 20 coins left.
  StandOnSpot(10, 30);
  StepSeconds(3);
  bool found = false;
  for (auto& e : events)
    if (e.rfind("Area Unlocked {\"areaUnlocked\":", 0) == 0) {
      found = true;
      EXPECT_NE(e.find(", \"cashAmount\":10, \"totalCash\":20}"), std::string::npos) << e;
    }
  EXPECT_TRUE(found);
}

TEST_F(PurchaseTest, ATutorialSpotNeitherLocksTheControlsNorStartsASweep) {
  int sweeps = 0;
  auto sub = PurchareArea::m_UnlockSecondPurchareAreas.Subscribe([&] { ++sweeps; });
  int locks = 0;
  auto lockSub = PurchareArea::m_DisableMovement.Subscribe([&] { ++locks; });
  auto& progression = MakeProgression();
  SceneObject& pm = progression.Object();
  PurchareArea& later = MakeSpot("later", {20, 0, 0}, 10);
  progression.m_ProgressLabels.push_back({&later, {}});
  PurchareArea& spot = MakeSpot("spot", {0, 0, 0}, 10);
  spot.m_Tutorial = true;
  spot.m_PurchareObjectActivated = true;
  progression.m_ProgressLabels.push_back({&spot, {}});
  later.m_PurchareObjectActivated = true;  // already out, so the start sweep has nothing to do
  engine.Place(later.Object());
  engine.Place(spot.Object());
  engine.Place(pm);
  engine.Place(MakePlayer({0, 0, 0}));
  wallet->m_Money = 100;
  StepSeconds(2);
  // Both counters return to zero once the start-up has settled, so only sweeps and locks raised
  // after this point count.
  sweeps = 0;
  locks = 0;
  later.DiActivatePurchare();  // now a sweep would have something to offer
  StepSeconds(3);
  ASSERT_TRUE(spot.IsUnlcokedArea());
  EXPECT_EQ(sweeps, 0);
  EXPECT_EQ(locks, 0);
}

TEST_F(PurchaseTest, AWorkerSpotFliesTheCameraHiresOnArrivalAndGivesTheControlsBack) {
  MakeCamera();
  SceneObject& w = scene->CreateObject("Receptionist");
  w.GetTransform().SetPosition({6, 0, 6});
  auto& hire = w.AddComponent<Hire>();
  engine.Place(w);
  // Made without an object to build, so the worker is the only thing this purchase brings.
  PurchareArea& spot = StandOnSpot(10, 100, false);
  spot.m_Worker = &w;
  spot.m_CameraHolder = holder;
  Steps(1);  // the game's camera finds the player and takes its place behind it
  // The position is taken after the first step, once the camera has settled behind the player; it
  // is where the rig must return after the visit.
  const glm::vec3 home = rig->GetTransform().Position();
  bool sawCameraAtWorker = false, lockedDuringVisit = true;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // Sampled from the unlock until the hire. One step with free controls in that span clears the
    // flag for good.
    if (spot.IsUnlcokedArea() && hire.upgrades == 0) lockedDuringVisit &= controller->IsMovementLocked();
    if (hire.upgrades == 1 && !sawCameraAtWorker) {
      sawCameraAtWorker = true;
      // The worker stands at (6, 0, 6), so the camera stops 10.5 above and 8.5 behind it. The
      // check runs on the first step that sees the hire, which ties the hire to the arrival and
      // not to the payment.
      EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), glm::vec3(6, 10.5f, -2.5f)), 0, 1e-3f)
          << "hired when the camera arrives";
    }
  }
  EXPECT_TRUE(sawCameraAtWorker);
  EXPECT_TRUE(lockedDuringVisit);
  EXPECT_EQ(hire.upgrades, 1);
  EXPECT_FALSE(controller->IsMovementLocked());
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), home), 0, 0.05f);
  EXPECT_EQ(Record("spot"), R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"10"}})");
}

TEST_F(PurchaseTest, AGroupGoesOnOfferWhenItsSpotIsBuilt) {
  SceneObject& g = MakeGroup("group");
  auto& group = *g.GetComponent<UnlockPurchares>();
  PurchareArea& a = MakeSpot("a", {5, 0, 0}, 10, true, &g);
  PurchareArea& b = MakeSpot("b", {8, 0, 0}, 10, true, &g);
  // Placing the group brings both child spots into play with it, hidden until the spot that owns
  // the group is bought.
  engine.Place(g);
  PurchareArea& spot = MakeSpot("spot", {0, 0, 0}, 10);
  spot.m_UnlockPurchares = &group;
  spot.m_PurchareObjectActivated = true;
  engine.Place(spot.Object());
  engine.Place(MakePlayer({0, 0, 0}));
  wallet->m_Money = 100;
  Steps(1);
  EXPECT_FALSE(a.Object().ActiveSelf());
  StepSeconds(3);
  ASSERT_TRUE(spot.IsUnlcokedArea());
  EXPECT_TRUE(group.IsUnlocked());
  EXPECT_TRUE(a.IsPurchareObjectActive());
  EXPECT_TRUE(b.IsPurchareObjectActive());
  EXPECT_EQ(LabelOf(b), "10");
  // Both spots ask for a label at the same moment and must not end up sharing one.
  EXPECT_NE(a.ReturnLabel(), b.ReturnLabel());
}

// Lock and unlock come through events of two different classes, yet one unlock is enough: the lock
// is a plain on or off state that belongs to no one and is not counted.
TEST_F(PurchaseTest, TheLastLockRequestWinsWhoeverRaisesIt) {
  engine.Place(MakePlayer({0, 0, 0}));
  PurchareArea::m_DisableMovement.Invoke();
  EXPECT_TRUE(controller->IsMovementLocked());
  GameProgressionManager::m_EnableMovement.Invoke();
  EXPECT_FALSE(controller->IsMovementLocked());
}

// Fractions are dropped, values out of range stop at the largest int or its negative, and a value
// that is not a number becomes 0. The limits matter because converting an out-of-range float to
// int is undefined in C++, and a float cannot even hold 2147483647 exactly.
TEST(PurchasePrice, APriceBeyondTheWalletsRangeStaysAWholeNumberOfCoins) {
  EXPECT_EQ(PurchareArea::ToCoins(250.9f), 250);
  EXPECT_EQ(PurchareArea::ToCoins(5e12f), 2147483647);
  EXPECT_EQ(PurchareArea::ToCoins(-5e12f), -2147483647);
  EXPECT_EQ(PurchareArea::ToCoins(std::nanf("")), 0);
}

TEST(UnlockCountText, ShowsTheCountRightAfterTheWords) {
  UseBuiltInTexts();
  // This test has no fixture, so it builds its own engine and an empty scene to hold the counter.
  Engine engine;
  engine.RegisterScene("T", [](Scene&) {});
  Scene& s = engine.LoadSceneNow("T");
  SceneObject& o = GrowthPrefabs::UnlockCount(s, nullptr);
  auto& count = *o.GetComponent<Unlockobecjtcount>();
  Text& text = *count.m_UnlockObjectText.Get();
  engine.Place(o);
  count.SetText(3);
  EXPECT_EQ(text.text, "Unlocked Object =3");
}

// Restoring spots from records an earlier run left.
class RestoreTest : public PurchaseTest {
 protected:
  // Only seeds the record and builds the spot; nothing is read until StartGame loads. Tests use
  // the time in between to attach a worker or a group, which must be there when the record is
  // applied.
  PurchareArea& Restored(const std::string& record, float cost = 50, bool withObject = true) {
    Seed("spot", record);
    return MakeSpot("spot", {0, 0, 0}, cost, withObject);
  }
  // The save system loads when it comes into play, as at the start of a game.
  void StartGame(SceneObject& spot) {
    engine.Place(spot);
    Engine::Guard([&] { wrapper->Load(); });
    // These steps give work that is put off until after the load, such as a late hire, the time to
    // happen before the test looks.
    Steps(2);
  }
};

// The cost that the spot returns after loading is what is still owed, 50 - 30 = 20, and the label
// shows that rest instead of the full price.
TEST_F(RestoreTest, APartPaidSpotOwesTheRest) {
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"False","MoneyPaid":"30"}})");
  StartGame(spot.Object());
  EXPECT_EQ(spot.m_PaidMoney, 30);
  EXPECT_EQ(spot.ReturnUnlcokAreaCost(), 20);
  spot.ActivatePurchare();
  EXPECT_EQ(LabelOf(spot), "20");
  EXPECT_FALSE(spot.IsUnlcokedArea());
}

TEST_F(RestoreTest, AnUnlockedSpotShowsItsObjectInPlaceWithoutTheShow) {
  int events = 0;
  auto sub = Orvale::OnEventRequested.Subscribe([&](const std::string&, int32_t, int32_t, const std::string&) { ++events; });
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"50"}})");
  SceneObject& machine = *spot.m_UnlockObject;
  // Shrunk on purpose, so a scale of 1 after the load proves that the restore sets the size
  // itself, at once and without a tween.
  machine.GetTransform().SetLocalScale(glm::vec3(0.3f));
  StartGame(spot.Object());
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_FALSE(spot.Object().ActiveSelf());
  EXPECT_TRUE(machine.ActiveInHierarchy());
  EXPECT_EQ(machine.GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_FALSE(Tweens::IsTweening(machine.GetTransform()));
  EXPECT_EQ(events, 0);
  // The purchase was counted when it was made; counting it again on each load would inflate the
  // number.
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore);
}

// Such a record arises when the game closes after the last payment but before the bundles land,
// since coins are recorded at once and the unlock waits for the arrival. The load must finish the
// purchase, or the spot would owe 0 and stay locked.
TEST_F(RestoreTest, ASpotPaidInFullButNotUnlockedIsCompletedWhenRestored) {
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"False","MoneyPaid":"50"}})");
  StartGame(spot.Object());
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_TRUE(spot.m_UnlockObject->ActiveInHierarchy());
  EXPECT_EQ(Record("spot"), R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"50"}})");
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore + 1) << "the purchase counts";
  Steps(10);
  EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore + 1) << "and counts once";
}

// The same gap for a worker spot: no camera is set up here, so the hire has to happen without the
// flight.
TEST_F(RestoreTest, AWorkerSpotPaidInFullHiresItsWorkerWhenRestored) {
  SceneObject& w = scene->CreateObject("Trainer");
  auto& hire = w.AddComponent<Hire>();
  engine.Place(w);
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"False","MoneyPaid":"50"}})", 50, false);
  spot.m_Worker = &w;
  StartGame(spot.Object());
  EXPECT_TRUE(spot.IsUnlcokedArea());
  EXPECT_EQ(hire.upgrades, 1);
}

// A worker that keeps its level in its own record, as the game's workers do.
class SavedHire : public Component, public IWorkerStats, public ISaveable {
 public:
  void Upgrade() override { ++level; }
  int ReturnLevelWorker() const override { return level; }
  StateMap CaptureState() override {
    StateMap s;
    s.SetInt("WorkerLevel", level);
    return s;
  }
  // Overwrites the level, so a hire made before this record is read would be lost.
  // ReturnLevelWorker lets others see whether a worker has already been raised.
  void RestoreState(const StateMap& s) override { level = s.GetInt("WorkerLevel"); }
  int level = 0;
};

// The game closed during the camera's flight to a bought worker: the spot was saved bought, the
// worker not yet hired. The worker's record is read after the spot's (it comes later in the
// scene), so the hire must wait for it.
TEST_F(RestoreTest, ABoughtWorkerSpotHiresAWorkerTheFlightNeverReached) {
  struct Case {
    const char* level;  // the worker's saved level; none when nullptr
    int levelAfter;
  } cases[] = {
      {nullptr, 1},
      {"0", 1},
      {"2", 2},  // hired and raised before the close: left alone
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.level ? c.level : "no record");
    // The index of the case goes into both names, which keeps records and objects of the three
    // cases apart in the shared scene and save.
    const std::string spotId = "spot" + std::to_string(&c - cases);
    Seed(spotId, R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"50"}})");
    PurchareArea& spot = MakeSpot(spotId, {0, 0, 0}, 50, false);
    SceneObject& w = scene->CreateObject("Worker");
    auto& hire = w.AddComponent<SavedHire>();
    const std::string workerId = "worker" + std::to_string(&c - cases);
    w.AddComponent<SaveableEntity>().SetUniqueIdentifier(workerId);
    // The record is keyed by the component's type name, so the key is taken from the type itself
    // and not written out by hand.
    if (c.level)
      Seed(workerId, "{\"" + TypeNameOf(typeid(SavedHire)) + "\":{\"WorkerLevel\":\"" + c.level + "\"}}");
    spot.m_Worker = &w;
    // The spot is placed before its worker to get the awkward reading order. With a saved level of
    // 0, a hire made while the spot loads would be set back to 0 by the worker's own record; made
    // after it, the level ends at 1.
    engine.Place(spot.Object());
    engine.Place(w);
    Engine::Guard([&] { wrapper->Load(); });
    Steps(2);
    EXPECT_EQ(hire.level, c.levelAfter);
    // More steps would reveal a hire that repeats on each update instead of happening once.
    Steps(10);
    EXPECT_EQ(hire.level, c.levelAfter) << "hired once";
    EXPECT_EQ(GameManager::m_HowMuchObjectUnlocked, levelBefore) << "the purchase was counted before the flight";
  }
}

TEST_F(RestoreTest, ABoughtSpotOpensItsGroupAgainThoughTheGroupWasNeverSaved) {
  SceneObject& g = MakeGroup("group");
  auto& group = *g.GetComponent<UnlockPurchares>();
  PurchareArea& child = MakeSpot("child", {5, 0, 0}, 10, true, &g);
  // The group is in play but has no record, so only the bought spot can tell it to open.
  engine.Place(g);
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"50"}})");
  spot.m_UnlockPurchares = &group;
  StartGame(spot.Object());
  EXPECT_TRUE(group.IsUnlocked());
  EXPECT_TRUE(child.IsPurchareObjectActive());
  EXPECT_TRUE(child.Object().ActiveSelf());
  // Opening the group again changes its live state and writes nothing; a later load can still
  // rebuild it from the spot's own record.
  EXPECT_EQ(Record("group"), "") << "the group's flag still waits for a full save";
}

// The other way in: the group's own record says it is unlocked, and no owning spot exists here
// that could open it.
TEST_F(RestoreTest, ASavedGroupPutsItsSpotsOnOffer) {
  Seed("group", R"({"UnlockPurchares":{"IsUnlocked":"True"}})");
  SceneObject& g = MakeGroup("group");
  PurchareArea& a = MakeSpot("a", {5, 0, 0}, 10, true, &g);
  PurchareArea& b = MakeSpot("b", {8, 0, 0}, 10, true, &g);
  engine.Place(g);
  wrapper->Load();
  Steps(2);
  EXPECT_TRUE(a.IsPurchareObjectActive());
  EXPECT_TRUE(b.IsPurchareObjectActive());
  EXPECT_EQ(LabelOf(a), "10");
}

// Taken at face value, -40 would leave 50 + 40 = 90 to pay; the amount counts as nothing paid
// instead.
TEST_F(RestoreTest, ADamagedPaidAmountOwesTheFullPrice) {
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"False","MoneyPaid":"-40"}})");
  StartGame(spot.Object());
  EXPECT_EQ(spot.m_PaidMoney, 0);
  EXPECT_FALSE(spot.IsUnlcokedArea());
}

// The record is refused as a whole: its amount of 10 is readable, but with the flag unreadable it
// is not applied either, and the error names the field at fault.
TEST_F(RestoreTest, ARecordThatDoesNotParseLeavesTheSpotAsAuthored) {
  PurchareArea& spot = Restored(R"({"PurchareArea":{"IsPurchare":"maybe","MoneyPaid":"10"}})");
  StartGame(spot.Object());
  EXPECT_FALSE(spot.IsUnlcokedArea());
  EXPECT_EQ(spot.m_PaidMoney, 0);
  EXPECT_TRUE(log.Contains("IsPurchare", LogLevel::Error));
}

}  // namespace
