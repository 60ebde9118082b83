/*
 * Follows customers from the door to the desk: spawning, queueing, being served while a player
 * stands in the zone, paying and taking a free machine. Service needs three things at once, a
 * customer standing at place zero, a player in the zone and a free place, and its timer keeps its
 * value when one of them is missing. Most tests bring about one of these conditions at a time and
 * watch the timer or the queue. The last tests cover the reuse of pooled customers and the
 * television's counters.
 */
#include <gtest/gtest.h>

#include "customers/ClientService.h"
#include "customers/TvPanelManager.h"
#include "customers/VisitFixture.h"

namespace {

// The members are built in this order before a test adds its desk, so labels, money, the machine
// registry and the customer spawner are all there when the desk needs them.
class ReceptionTest : public VisitFixture {
 protected:
  LabelManager& labels = Labels();
  MoneyObjectPool& pool = Pool();
  InteractiveActivitiesManager& registry = Registry();
  AiCharacterSpawner& spawner = Spawner({0, 0, 12});

  // Creates and places a player at the given point. Tests that need one absent at first call this
  // late, since service can start as soon as the player is in the zone.
  ClientService& Player(glm::vec3 at) {
    SceneObject& o = PlayerObject(at);
    engine.Place(o);
    return *o.GetComponent<ClientService>();
  }
  bool FirstArrived(ReceptionDesk& desk) {
    // A customer drops its target on reaching its place, so a null target means it has arrived.
    // The empty check has to come first, because front() on an empty queue is undefined.
    return !desk.ReturnQueue().empty() && desk.ReturnQueue().front()->IsTargetNull();
  }
};

TEST_F(ReceptionTest, WithNobodyServingTheQueueFillsOnePerSpawnTimeThenSpawningStops) {
  ReceptionDesk& desk = Desk(3, 1.0f);
  // Times are counted from the start, so each step waits only for the difference: 0.9 s, then 0.2
  // s, then 1 s. The row at 12 s shows that a full queue of three gets no fourth customer.
  const std::pair<double, size_t> expected[] = {{0.9, 0}, {1.1, 1}, {2.1, 2}, {3.1, 3}, {12, 3}};
  double now = 0;
  for (auto [at, count] : expected) {
    Seconds(at - now);
    now = at;
    EXPECT_EQ(desk.ReturnQueue().size(), count) << "at " << at << " s";
  }
  EXPECT_FALSE(desk.IsSpawning());
  EXPECT_EQ(spawner.ReturnCharacters().size(), 3u);
}

TEST_F(ReceptionTest, TheSpawnIntervalIsRealTimeNotGameTime) {
  ReceptionDesk& desk = Desk(3, 1.0f);
  // The first argument is game time and the second real time. Game time runs to 4.4 s here, which
  // would bring more than one customer if the interval followed it.
  for (int i = 0; i < 66; ++i) engine.Step(kFrame * 4, kFrame);  // fast game time, 1.1 s of real time
  EXPECT_EQ(desk.ReturnQueue().size(), 1u);
}

TEST_F(ReceptionTest, AServedCustomerPaysTwoBundlesTakesTheBenchAndTheQueueMovesUp) {
  Machine bench = MakeMachine("Bench", {8, 0, 0});
  ReceptionDesk& desk = Desk(2, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return desk.ReturnQueue().size() == 2 && FirstArrived(desk); }, 20));
  // Both pointers are taken now, because paying removes the first customer from the queue and
  // shifts the second to the front.
  AiController* first = desk.ReturnQueue()[0].Get();
  AiController* second = desk.ReturnQueue()[1].Get();
  Player(DeskZone(desk));
  ASSERT_TRUE(RunUntil([&] { return desk.IsFirstClientPaid(); }, 3)) << desk.ReturnClientServiceTime() << " " << first->IsTargetNull() << " " << (registry.ReturnInteractiveObject(EnvironmentType::Trainers) != nullptr);
  EXPECT_EQ(first->ReturnState(), AiControllerStates::StartActivitie);
  EXPECT_EQ(first->ReturnInteractiveActivitie(), bench.equipment);
  EXPECT_TRUE(bench.equipment->IsUsingEnvironment());
  EXPECT_EQ(bench.equipment->ReturnAiController(), first);
  ASSERT_EQ(desk.ReturnQueue().size(), 1u);
  // Moving up means the second customer is sent to place zero. It still has to walk there.
  EXPECT_EQ(second->ReturnTarget(), desk.m_WaitingPositions[0].Get());
  auto& pile = desk.m_ClientPayMoney->ReturnMoneyList();
  ASSERT_EQ(pile.size(), 2u);
  for (auto& m : pile) EXPECT_EQ(m->ReturnMoneyValue(), 5);
  // The timer starts from zero again for the next customer.
  EXPECT_FLOAT_EQ(desk.ReturnClientServiceTime(), 0);
  EXPECT_TRUE(RunUntil([&] { return desk.IsSpawning() || desk.ReturnQueue().size() == 2; }, 0.1)) << "spawning again";
}

// The serving zone is the whole front of the counter and a good step out from it: a player stopping
// anywhere there serves, one further off does not.
TEST_F(ReceptionTest, APlayerAnywhereBeforeTheCounterServesAndOneFurtherOffDoesNot) {
  MakeMachine("Bench", {8, 0, 0});
  ReceptionDesk& desk = Desk(1, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return FirstArrived(desk); }, 20));
  // Starts well outside the zone, so no service has happened before the first case.
  ClientService& player = Player({0, 0, -8});
  struct Case {
    const char* where;
    glm::vec3 at;
    bool serves;
  } cases[] = {
      {"a step out from the counter", {0, 0, -2.9f}, true},
      {"before the end of the counter", {2.1f, 0, -1.2f}, true},
      {"well away from the desk", {0, 0, -3.5f}, false},
  };
  // The served cases add up to about 0.8 s, less than the two seconds a service takes, so the same
  // customer stays at the desk through the whole table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    player.GetTransform().SetPosition(c.at);
    // Lets the zone notice the new position before the first reading, so that the comparison
    // covers only time spent at this spot.
    Seconds(0.1);
    const float before = desk.ReturnClientServiceTime();
    Seconds(0.3);
    EXPECT_EQ(desk.ReturnClientServiceTime() > before, c.serves);
  }
}

TEST_F(ReceptionTest, ACustomerIsServedOnlyOnceItStandsAtPlaceZero) {
  MakeMachine("Bench", {8, 0, 0});  // a free place, so only the walk can hold the service back
  ReceptionDesk& desk = Desk(1, 0.2f);
  Player(DeskZone(desk));  // at the desk before anyone comes
  ASSERT_TRUE(RunUntil([&] { return !desk.ReturnQueue().empty(); }, 2));
  AiController* first = desk.ReturnQueue()[0].Get();
  int walking = 0;
  // The limit of 1200 frames, 20 s, only ends a walk that never finishes.
  for (; !first->IsTargetNull() && walking < 60 * 20; ++walking) {
    ASSERT_FLOAT_EQ(desk.ReturnClientServiceTime(), 0) << "no service while it walks up, frame " << walking;
    Frames(1);
  }
  EXPECT_GT(walking, 120) << "it had some way to walk from the door";
  const glm::vec3 place = desk.m_WaitingPositions[0]->GetTransform().Position();
  EXPECT_LT(glm::distance(first->GetTransform().Position(), place), 0.11f);
  // A full service takes 2 s, so 2.2 s is enough only if it starts soon after the arrival.
  EXPECT_TRUE(RunUntil([&] { return desk.IsFirstClientPaid(); }, 2.2)) << "served in the service time once there";
}

TEST_F(ReceptionTest, ServiceWaitsForAFreePlaceAndContinuesFromWhereTheBarStood) {
  Machine bench = MakeMachine("Bench", {8, 0, 0});
  ReceptionDesk& desk = Desk(1, 0.2f);
  ASSERT_TRUE(RunUntil([&] { return FirstArrived(desk); }, 20));
  Frames(1);
  // Occupies the only bench without a customer, which leaves the desk with nowhere to send anyone.
  bench.equipment->EnvironmentUsingStarts(nullptr);
  Player(DeskZone(desk));
  Seconds(1);
  EXPECT_FLOAT_EQ(desk.ReturnClientServiceTime(), 0) << "no free place: the bar stands still";
  bench.equipment->EnvironmentUsingFinish();
  Seconds(1);
  const float half = desk.ReturnClientServiceTime();
  // One second of the two has passed, so the bar is half full.
  EXPECT_NEAR(half, 1, 0.05f);
  bench.equipment->EnvironmentUsingStarts(nullptr);
  Seconds(2);
  // The bench was taken again for two seconds and the timer neither ran on nor fell back.
  EXPECT_FLOAT_EQ(desk.ReturnClientServiceTime(), half);
  // The bar shows the share of the two-second service: 1 s gives 0.5.
  EXPECT_NEAR(desk.ReturnServiceTimer()->ReturnFillAmount(), half / 2, 0.02f);
  bench.equipment->EnvironmentUsingFinish();
  EXPECT_TRUE(RunUntil([&] { return desk.IsFirstClientPaid(); }, 1.1));
}

TEST_F(ReceptionTest, APlayerWhoLeavesHalfWayFinishesInTheRemainingTimeAndTheBarShowsOnlyWhileThere) {
  MakeMachine("Bench", {8, 0, 0});
  ReceptionDesk& desk = Desk(1, 0.2f);
  ASSERT_TRUE(RunUntil([&] { return FirstArrived(desk); }, 20));
  ClientService& player = Player(DeskZone(desk));
  Seconds(1.2);
  EXPECT_TRUE(desk.ReturnServiceTimer()->Object().ActiveSelf());
  player.GetTransform().SetPosition({10, 0, 10});
  Seconds(3);
  EXPECT_FALSE(desk.ReturnServiceTimer()->Object().ActiveSelf());
  EXPECT_FALSE(desk.IsFirstClientPaid());
  EXPECT_NEAR(desk.ReturnClientServiceTime(), 1.2f, 0.05f);
  player.GetTransform().SetPosition(DeskZone(desk));
  // 1.2 s before leaving plus 0.7 s now is 1.9 s, just short of the two seconds. The next 0.3 s
  // brings it to 2.2 s, so the time away counted for nothing and the earlier time was kept.
  EXPECT_FALSE(RunUntil([&] { return desk.IsFirstClientPaid(); }, 0.7));
  EXPECT_TRUE(RunUntil([&] { return desk.IsFirstClientPaid(); }, 0.3));
}

TEST_F(ReceptionTest, ACustomerBackInThePoolIsReusedBeforeANewOneIsMade) {
  AiController* a = spawner.SpawnAiCharacter();
  // Marks the first customer as in play, so the next request can't return the same one.
  spawner.OnTakeAiCharacterFromPool(*a);
  AiController* b = spawner.SpawnAiCharacter();
  EXPECT_NE(a, b) << "a customer in play is not handed out";
  // Being inactive is what makes a customer available again, so the next request returns this one
  // and the total stays at two.
  a->Object().SetActive(false);
  EXPECT_EQ(spawner.SpawnAiCharacter(), a);
  EXPECT_EQ(spawner.ReturnCharacters().size(), 2u);
}

TEST_F(ReceptionTest, TheTelevisionCountsPeopleAndFreePlacesAndShowsRedOnlyAtZero) {
  Event<> coming, leaving;
  SceneObject& tv = VisitPrefabs::TvPanel(*scene, nullptr);
  auto& panel = *tv.GetComponent<TvPanelManager>();
  Text& people = *panel.m_PeopleText.Get();
  Text& places = *panel.m_FreeTrainingSpotText.Get();
  Image& icon = *panel.m_HantelImage.Get();
  // The test's own door events in place of the entrance door's.
  panel.m_OnComingIntoGym = &coming;
  panel.m_OnLeavingGym = &leaving;
  engine.Place(tv);
  coming.Invoke();
  coming.Invoke();
  leaving.Invoke();
  EXPECT_EQ(people.text, "1");
  // The count starts at 0 and this event takes one off, while the opposite event below adds one.
  // These are static events, unlike the two local ones above.
  InteractiveEnvironment::OnUsableEnvironment.Invoke();
  EXPECT_EQ(places.text, "-1");
  EXPECT_EQ(icon.sprite, panel.m_HantelGreen) << "negative is not zero";
  // Back at exactly zero, the only value for which the icon and the text turn red.
  InteractiveEnvironment::OnNotUsableEnvironment.Invoke();
  EXPECT_EQ(places.text, "0");
  EXPECT_EQ(icon.sprite, panel.m_HantelRed);
  EXPECT_EQ(places.color, panel.m_HantelTextColorRed);
  tv.SetActive(false);
  coming.Invoke();
  EXPECT_EQ(panel.ReturnPeopleIndex(), 1) << "a disabled panel does not listen";
}

}  // namespace
