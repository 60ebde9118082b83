/*
 * Checks how money bundles are laid out, raised in value, picked up and scattered, both for the
 * desk's ordered pile and for the tips dropped beside machines and showers. The pile has a fixed
 * number of slots and the tip heap a size limit; past either, a payment adds value to bundles
 * already lying there instead of making more. Tests call the payment methods directly, let a
 * second pass where the landing positions matter, and then read the bundle list. Tip values and
 * places are random, so those tests check ranges, not exact results.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "content/prefabs/GrowthPrefabs.h"
#include "customers/ShowerUsingPayment.h"
#include "customers/VisitFixture.h"
#include "economy/PurchareArea.h"
#include "platform/physics/Collider.h"

namespace {

// Members are initialised in the order they are declared, so the label and the money pool exist
// before a test builds a desk or a machine.
class PaymentTest : public VisitFixture {
 protected:
  LabelManager& labels = Labels();  // the desk's label, handed out by the scene's builder
  MoneyObjectPool& pool = Pool();

  // The desk's pile with a chosen number of stack spots; nobody comes to the desk.
  ClientPayMoney& Pile(int spots) { return *Desk(1, 1000, spots).m_ClientPayMoney; }
  static int Sum(const std::vector<Ref<Money>>& list) {
    int s = 0;
    for (auto& m : list) s += m->ReturnMoneyValue();
    return s;
  }
};

TEST_F(PaymentTest, BundlesFillTheLowestLayerOfEveryStackFirst) {
  ClientPayMoney& pile = Pile(2);
  // Each stack spot has 20 layers, so two spots give 40 slots.
  EXPECT_EQ(pile.ReturnMovePositions().size(), 40u);
  pile.ClientPay(5, 2);
  pile.ClientPay(5, 2);
  // Gives the bundles time to reach their slots before positions are compared.
  Seconds(1);
  auto& list = pile.ReturnMoneyList();
  ASSERT_EQ(list.size(), 4u);
  const glm::vec3 spot0 = pile.m_MoneyMovePositions[0]->GetTransform().Position();
  const glm::vec3 spot1 = pile.m_MoneyMovePositions[1]->GetTransform().Position();
  // Slots run across the spots first and then up: bundles 0 and 1 lie at the bottom of each stack,
  // and 2 and 3 lie 0.13 above them.
  const glm::vec3 expected[] = {spot0, spot1, spot0 + glm::vec3(0, 0.13f, 0), spot1 + glm::vec3(0, 0.13f, 0)};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = list[i]->GetTransform().Position();
    EXPECT_NEAR(glm::length(p - expected[i]), 0, 1e-4f) << "bundle " << i;
    EXPECT_EQ(list[i]->ReturnMoneyPosition().get(), pile.ReturnMovePositions()[i].get());
  }
}

TEST_F(PaymentTest, AFullPileRaisesTheBundlesLyingThereInTurn) {
  ClientPayMoney& pile = Pile(1);  // 20 slots
  // Ten payments of two bundles fill all 20 slots exactly.
  for (int i = 0; i < 10; ++i) pile.ClientPay(5, 2);
  ASSERT_EQ(pile.ReturnMoneyList().size(), 20u);
  pile.ClientPay(5, 2);
  pile.ClientPay(5, 2);
  auto& list = pile.ReturnMoneyList();
  EXPECT_EQ(list.size(), 20u);
  // Four more bundles of 5 find no slot, so each goes onto the next bundle from the front: entries
  // 0 to 3 rise from 5 to 10 and entry 4 is untouched.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i]->ReturnMoneyValue(), 10) << i;
  EXPECT_EQ(list[4]->ReturnMoneyValue(), 5);
  EXPECT_EQ(Sum(list), 24 * 5) << "twenty bundles laid, four raised";
}

TEST_F(PaymentTest, APaymentThatFindsThePileFullPartWayIsNeitherLostNorDoubled) {
  ClientPayMoney& pile = Pile(1);
  // Leaves one slot free, so the next payment of two splits: its first bundle takes the slot and
  // its second raises one already there.
  for (int i = 0; i < 19; ++i) pile.ClientPay(5, 1);
  ASSERT_EQ(pile.ReturnMoneyList().size(), 19u);
  const int created = pool.ReturnCreatedCount();
  pile.ClientPay(5, 2);
  EXPECT_EQ(pile.ReturnMoneyList().size(), 20u);
  EXPECT_EQ(Sum(pile.ReturnMoneyList()), 21 * 5);
  int onFloor = 0;
  // Counts every bundle in the engine, not only the listed ones, so one taken from the pool but
  // never put in the pile would show up.
  for (auto* m : engine.FindObjectsOfType<Money>()) onFloor += m->ReturnMoneyValue();
  EXPECT_EQ(onFloor, 21 * 5) << "no stray bundle outside the pile";
  EXPECT_LE(pool.ReturnCreatedCount(), created + 1);
}

TEST_F(PaymentTest, ABundlePickedFromTheMiddleFreesItsSlotForTheNextPayment) {
  ClientPayMoney& pile = Pile(2);
  pile.ClientPay(5, 2);
  pile.ClientPay(5, 2);
  Money* middle = pile.ReturnMoneyList()[1].Get();
  // The slot is fetched before the release, while the bundle still holds it.
  auto slot = middle->ReturnMoneyPosition();
  middle->TakedMoney();
  middle->ReleaseMoney();
  EXPECT_TRUE(slot->m_IsFreePosition);
  EXPECT_EQ(pile.ReturnMoneyList().size(), 3u);
  pile.ClientPay(5, 1);
  // The new bundle goes to the end of the list but takes the freed slot in the middle, so list
  // order and slot order can differ from here on.
  EXPECT_EQ(pile.ReturnMoneyList().back()->ReturnMoneyPosition(), slot);
}

TEST_F(PaymentTest, APileWithoutStackSpotsTakesNoBundlesAndDoesNotCrash) {
  ClientPayMoney& pile = Pile(0);
  // No spots means no slots and no bundle to raise either, so the payment has to cope with both
  // being empty.
  pile.ClientPay(5, 2);
  EXPECT_TRUE(pile.ReturnMoneyList().empty());
}

TEST_F(PaymentTest, TipsScatterNewBundlesUntilTheHeapIsBigThenRaiseValues) {
  Machine m = MakeMachine("Bench", {0, 0, 0});
  CostumerTips& tips = *m.tips;
  // The upper value is exclusive, so each of the three bundles is worth 1 to 3. Nine bundles still
  // let a payment add three more, but at twelve it raises values.
  for (int i = 0; i < 3; ++i) tips.ClientPay(1, 4, 3, true);
  ASSERT_EQ(tips.ReturnMoneyList().size(), 9u);
  tips.ClientPay(1, 4, 3, true);
  EXPECT_EQ(tips.ReturnMoneyList().size(), 12u);
  const int before = Sum(tips.ReturnMoneyList());
  tips.ClientPay(1, 4, 3, true);
  EXPECT_EQ(tips.ReturnMoneyList().size(), 12u);
  // Three raises of 1 to 3 each add between 3 and 9 in all.
  EXPECT_GE(Sum(tips.ReturnMoneyList()), before + 3);
  EXPECT_LE(Sum(tips.ReturnMoneyList()), before + 9);
}

TEST_F(PaymentTest, TipValuesAndLandingSpotsStayInTheirRanges) {
  Machine m = MakeMachine("Bench", {0, 0, 0});
  CostumerTips& tips = *m.tips;
  // Lifts the limit so that the 200 bundles below are really laid and give a wide sample of
  // values.
  tips.m_MaxSpawnMoney = 1000;
  for (bool forPlayer : {true, false}) {
    SCOPED_TRACE(forPlayer ? "player spot" : "trainer spot");
    const glm::vec3 spot = (forPlayer ? tips.m_PlayerMoneySpawnPosition : tips.m_TrainerMoneySpawnPosition)->GetTransform().Position();
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 p = tips.ReturnMoneyMovePosition(forPlayer);
      ASSERT_LE(std::abs(p.x - spot.x), 1.0f);
      // At the player spot bundles land only on the negative z side, while at the trainer spot
      // they may land on both sides.
      ASSERT_LE(p.z - spot.z, forPlayer ? 0.0f : 1.0f);
      ASSERT_GE(p.z - spot.z, -1.0f);
    }
  }
  tips.ClientPay(1, 4, 200, false);
  for (auto& b : tips.ReturnMoneyList()) {
    ASSERT_GE(b->ReturnMoneyValue(), 1);
    ASSERT_LE(b->ReturnMoneyValue(), 3);
  }
}

TEST_F(PaymentTest, AShowerTipDropsTwoOrThreeBundlesOfThreeToFiveAtThePlayerSpot) {
  Machine s = MakeMachine("Shower", {0, 0, 0}, InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities);
  auto& pay = *s.root->GetComponent<ShowerUsingPayment>();
  ASSERT_EQ(pay.m_CostumerTips.Get(), s.tips);
  pay.ActivateCostumerTips();
  const size_t n = s.tips->ReturnMoneyList().size();
  EXPECT_TRUE(n == 2 || n == 3) << n;
  for (auto& b : s.tips->ReturnMoneyList()) {
    EXPECT_GE(b->ReturnMoneyValue(), 3);
    EXPECT_LE(b->ReturnMoneyValue(), 5);
  }
}

// Showers stand in a row, each one's tip spot where the next one's purchase spot is offered: tips
// land clear of a spot on offer, and where they always did once it is bought.
TEST_F(PaymentTest, ShowerTipsLandClearOfAPurchaseSpotOfferedOnTheirTipSpot) {
  Machine shower = MakeMachine("Shower", {0, 0, 0}, InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities);
  auto& pay = *shower.root->GetComponent<ShowerUsingPayment>();
  const glm::vec3 tipSpot = shower.tips->m_PlayerMoneySpawnPosition->GetTransform().Position();
  SceneObject& next = GrowthPrefabs::PurchaseSpot(*scene, nullptr, false);
  next.GetComponent<PurchareArea>()->m_PurchareObjectActivated = true;  // on offer
  const glm::vec3 at = tipSpot + glm::vec3(0, 0, 0.2f);
  Placed(next, at);
  // The collider's size is two-dimensional, and its y runs along the world's z axis on the floor.
  const glm::vec2 half = next.GetComponent<Collider>()->size * 0.5f;
  for (int i = 0; i < 4; ++i) pay.ActivateCostumerTips();
  Seconds(1);
  ASSERT_FALSE(shower.tips->ReturnMoneyList().empty());
  for (auto& b : shower.tips->ReturnMoneyList()) {
    const glm::vec3 p = b->GetTransform().Position();
    // Being outside on one axis is enough. The 0.3 margin keeps the bundle's own width off the
    // spot as well, not just its centre.
    const bool clear = std::abs(p.x - at.x) >= half.x + 0.3f || std::abs(p.z - at.z) >= half.y + 0.3f;
    EXPECT_TRUE(clear) << "a bundle at (" << p.x << ", " << p.z << ") lies on the spot";
    EXPECT_LT(glm::distance(p, tipSpot), 3.0f) << "still by the shower";
  }
  // Walks a copy, because a bundle that is released leaves the list being walked.
  for (auto& b : std::vector<Ref<Money>>(shower.tips->ReturnMoneyList())) b->ReleaseMoney();
  next.SetActive(false);  // bought: the spot is gone
  for (int i = 0; i < 4; ++i) pay.ActivateCostumerTips();
  Seconds(1);
  for (auto& b : shower.tips->ReturnMoneyList()) {
    // With the spot inactive, the usual landing range at the player spot applies again.
    const glm::vec3 p = b->GetTransform().Position();
    EXPECT_LE(std::abs(p.x - tipSpot.x), 1.0f);
    EXPECT_LE(p.z - tipSpot.z, 0.0f);
    EXPECT_GE(p.z - tipSpot.z, -1.0f);
  }
}

}  // namespace
