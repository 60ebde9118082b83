/*
 * Follows cash from the floor to the wallet: a pooled bundle is dropped, the player's collector
 * takes it, an icon flies to the coin counter, and the wallet is credited when the icon lands. The
 * fixture sets up the wallet and the counter, and a test adds a collector when it needs one. Some
 * tests run frames so that touch triggers the pickup; others call Collect directly to reach high
 * pickup counts. The last test covers a separate pool whose objects are asked for by tag.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "customers/SpeechPopUpHolder.h"
#include "customers/VisitFixture.h"
#include "economy/CollectMoney.h"
#include "economy/MoneyUIPooler.h"
#include "economy/MoneyUISpawner.h"
#include "economy/ObjectPooler.h"

namespace {

class MoneyTest : public VisitFixture {
 protected:
  MoneyTest() {
    ProcessState::Reset();
    SceneObject& w = scene->CreateObject("Wallet");
    wallet = &w.AddComponent<SaveProgression>();
    engine.Place(w);
    // The game's coin counter that collected money flies into.
    spawner = Placed(VisitPrefabs::MoneyHud(*scene, nullptr)).GetComponent<MoneyUISpawner>();
  }
  CollectMoney& Collector(glm::vec3 at) {
    SceneObject& o = PlayerObject(at);
    engine.Place(o);
    return *o.GetComponentInChildren<CollectMoney>();
  }
  // The bundle is moved before it is switched on, so activation already happens at the requested
  // place.
  Money& Drop(glm::vec3 at, int value) {
    Money* m = pool.SpawnMoney();
    m->GetTransform().SetPosition(at);
    m->Object().SetActive(true);
    m->SetMoneyValue(value);
    return *m;
  }
  // Member initialisers run before the constructor body, so Pool() is called ahead of
  // ProcessState::Reset().
  MoneyObjectPool& pool = Pool();
  SaveProgression* wallet = nullptr;
  MoneyUISpawner* spawner = nullptr;
};

TEST_F(MoneyTest, TwoBundlesUnderThePlayerAreBothCollectedOnceAndCreditedWhenTheirIconsArrive) {
  Money& a = Drop({0, 0, 0}, 5);
  Money& b = Drop({0.2f, 0, 0}, 7);
  Collector({0, 0, 0});
  // Three frames are enough for the pickup but not for the icons' flight: the counter already
  // shows 5 + 7 = 12 while the wallet still holds 0.
  Frames(3);
  EXPECT_FALSE(a.Object().ActiveSelf());
  EXPECT_FALSE(b.Object().ActiveSelf());
  EXPECT_EQ(spawner->ReturnIconsInFlight(), 2);
  EXPECT_EQ(spawner->m_MoneyText->text, "+12");
  EXPECT_EQ(wallet->ReturnMoney(), 0) << "credited only on arrival";
  Seconds(0.85);
  EXPECT_EQ(wallet->ReturnMoney(), 12);
  Seconds(2);
  EXPECT_EQ(wallet->ReturnMoney(), 12) << "never twice";
}

// The player picks up what its gold ring touches, not only what lies under its middle: a bundle at
// the edge of a pile comes, one a stride away stays.
TEST_F(MoneyTest, ABundleTheRingRoundThePlayerTouchesIsPickedUpAndOneAStrideAwayIsNot) {
  // The distances bracket the reach: 0.9 and about 0.81 (0.6 by 0.55) are taken, 1.3 is not, so
  // the counter shows 5 + 3 = 8.
  Money& edge = Drop({0.9f, 0, 0}, 5);
  Money& corner = Drop({-0.6f, 0, 0.55f}, 3);
  Money& away = Drop({0, 0, -1.3f}, 7);
  Collector({0, 0, 0});
  Frames(3);
  EXPECT_FALSE(edge.Object().ActiveSelf());
  EXPECT_FALSE(corner.Object().ActiveSelf());
  EXPECT_TRUE(away.Object().ActiveSelf());
  EXPECT_EQ(spawner->m_MoneyText->text, "+8");
}

TEST_F(MoneyTest, AReleasedBundleGoesToTheBackOfThePoolWithNoValueAndItsSlotFree) {
  Money& m = Drop({0, 0, 0}, 5);
  auto slot = std::make_shared<MoneyPosition>();
  // Marked as occupied first, so that the release has something to undo.
  slot->m_IsFreePosition = false;
  m.SetMoneyPosition(slot);
  m.ReleaseMoney();
  EXPECT_EQ(pool.ReturnMoneyList().back().Get(), &m);
  EXPECT_EQ(m.ReturnMoneyValue(), 0);
  EXPECT_TRUE(slot->m_IsFreePosition);
  EXPECT_FALSE(m.IsMoneyTaked());
}

TEST_F(MoneyTest, AFrontBundleInUseMakesANewBundleAndNoBundleIsHandedOutTwice) {
  std::vector<Money*> out;
  // With no collector in the scene, these bundles stay out and drain the pool.
  for (int i = 0; i < MoneyObjectPool::kStartCount; ++i) out.push_back(&Drop({float(i), 0, 5}, 1));
  EXPECT_EQ(pool.ReturnCreatedCount(), MoneyObjectPool::kStartCount);
  Money& extra = Drop({0, 0, 8}, 1);  // the pool is empty: made on demand
  EXPECT_EQ(pool.ReturnCreatedCount(), MoneyObjectPool::kStartCount + 1);
  out[3]->ReleaseMoney();  // queued behind the one made on demand, which is out
  Money& next = Drop({0, 0, 9}, 1);
  EXPECT_NE(&next, out[3]) << "only the front of the queue is looked at";
  EXPECT_NE(&next, &extra);
  extra.ReleaseMoney();
  size_t listed = 0;
  for (auto& ref : pool.ReturnMoneyList()) listed += ref.Get() == &extra;
  EXPECT_EQ(listed, 1u) << "listed once";
}

TEST_F(MoneyTest, TheMoneyBubbleShowsOnThe51stPickup) {
  // The collector stands far from the drops at the origin, so each pickup comes from the direct
  // Collect call alone.
  CollectMoney& c = Collector({20, 0, 20});
  for (int i = 1; i <= 51; ++i) {
    Money& m = Drop({0, 0, 0}, 1);
    c.Collect(m);
    const bool shown = dynamic_cast<SpeechPopUpHolder*>(c.m_SpeechPopUpHolder.Get())->ReturnSpeechSelected() != nullptr;
    if (i == 50) {
      EXPECT_FALSE(shown);
    }
    if (i == 51) {
      EXPECT_TRUE(shown);
    }
  }
  EXPECT_EQ(c.ReturnSpawnPopUpIndex(), 1);
}

TEST_F(MoneyTest, FromThe251stPickupOnEveryPickupAsksForAnInterstitialWhenAdsAreAllowed) {
  CollectMoney& c = Collector({20, 0, 20});
  Orvale::interstitialRequests = 0;
  // Pickups 1 to 250 ask for nothing; 251 and 252 ask once each, and 253 is silent because of the
  // flag.
  for (int i = 0; i < 250; ++i) c.Collect(Drop({0, 0, 0}, 1));
  EXPECT_EQ(Orvale::interstitialRequests, 0);
  c.Collect(Drop({0, 0, 0}, 1));
  c.Collect(Drop({0, 0, 0}, 1));
  EXPECT_EQ(Orvale::interstitialRequests, 2);
  GameManager::m_IsAdShowDisable = true;
  c.Collect(Drop({0, 0, 0}, 1));
  EXPECT_EQ(Orvale::interstitialRequests, 2) << "ads switched off";
}

TEST_F(MoneyTest, IconsBeyondThePoolAreMadeOnDemandAndEveryPickupIsCredited) {
  CollectMoney& c = Collector({20, 0, 20});
  // No frame runs between pickups, so no icon can land and be reused: 130 pickups need 130 icons.
  for (int i = 0; i < 130; ++i) c.Collect(Drop({0, 0, 0}, 1));
  auto* icons = spawner->m_MoneyUIPooler.Get();
  EXPECT_EQ(icons->ReturnCreatedCount(), 130);
  Seconds(1);
  EXPECT_EQ(wallet->ReturnMoney(), 130);
  EXPECT_EQ(icons->ReturnIdleCount(), 130u);
}

TEST_F(MoneyTest, TheTaggedPoolHandsOutIdleObjectsOnly) {
  SceneObject& o = scene->CreateObject("Pooler");
  auto& pooler = o.AddComponent<ObjectPooler>();
  // A pool of two: the third request gets nullptr instead of a new or busy object.
  pooler.m_Pools.push_back({"Balls", {[](Scene& s, SceneObject* p) -> SceneObject& { return s.CreateObject("Ball", p); }}, 2});
  engine.Place(o);
  EXPECT_EQ(ObjectPooler::Instance, &pooler);
  EXPECT_EQ(pooler.SpawnFromPool("Nope", {}), nullptr);
  SceneObject* first = pooler.SpawnFromPool("Balls", {1, 0, 0});
  SceneObject* second = pooler.SpawnFromPool("Balls", {2, 0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(pooler.SpawnFromPool("Balls", {}), nullptr);
  pooler.ResetPool();
  EXPECT_FALSE(first->ActiveSelf());
}

}  // namespace
