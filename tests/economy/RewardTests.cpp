#include <gtest/gtest.h>

#include "economy/ActivateReward.h"
#include "content/prefabs/VisitPrefabs.h"
#include "economy/GrowthFixture.h"
#include "economy/MoneyUIPooler.h"
#include "economy/MoneyUISpawner.h"
#include "economy/Reward.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "economy/RewardedVideo.h"
#include "platform/ads/AdSdk.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleAds.h"

namespace {

class RewardTest : public GrowthFixture {
 protected:
  RewardTest() {
    engine.Place(MakePlayer({0, 0, 0}));  // the game's player takes bags
    SceneObject& m = GrowthPrefabs::RewardManager(*scene, nullptr);
    manager = m.GetComponent<RewardManager>();
    managerObject = &m;
    SceneObject& p = GrowthPrefabs::RewardPanel(*scene, nullptr);
    panel = p.GetComponent<RewardPanel>();
    // The icons of the money shower are counted here rather than flown.
    panel->m_SpawnMoneyUI = [this](glm::vec3, int value, float delay) {
      icons.push_back(value);
      delays.push_back(delay);
    };
    gm->m_RewardPanel = panel;
    gm->m_RewardManager = manager;
    UseVideo(video);
    WireServices();
    engine.Place(p);
  }
  SceneObject& SpawnPoint(glm::vec3 at) {
    SceneObject& o = GrowthPrefabs::RewardSpawnPoint(*scene, nullptr);
    o.GetTransform().SetPosition(at);
    engine.Place(o);
    return o;
  }
  void Start() { engine.Place(*managerObject); }
  // The player walks onto a place and stops there.
  void WalkOnto(glm::vec3 at) {
    player->GetTransform().SetPosition(at);
    mover->m_RunAnimationTransition = 1;
    Steps(1);
    mover->m_RunAnimationTransition = 0;
  }

  // The video the test plays: ready when the test says, its result when the test gives it.
  struct TestVideo : IRewardedVideo {
    explicit TestVideo(RewardTest& t) : test(t) {}
    bool IsReady() override { return test.videoReady; }
    void Show(std::function<void(bool)> done) override { test.pending = std::move(done); }
    RewardTest& test;
  };
  // Gives every object of the bag the video v (the fixture's, or the publisher's).
  void UseVideo(IRewardedVideo& v) {
    player->GetComponent<ActivateReward>()->m_RewardedVideo = &v;
    manager->m_RewardedVideo = &v;
    panel->m_RewardedVideo = &v;
  }

  bool videoReady = false;
  std::function<void(bool)> pending;
  TestVideo video{*this};
  RewardManager* manager = nullptr;
  SceneObject* managerObject = nullptr;
  RewardPanel* panel = nullptr;
  std::vector<int> icons;
  std::vector<float> delays;
};

struct PriceCase {
  std::vector<float> onOffer;
  std::vector<bool> showers;
  int expected;
  // The configuration's cap and factor (the defaults unless a case says otherwise).
  int cap = 1000;
  float multiplier = 4;
};

class RewardAmount : public RewardTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(RewardAmount, FollowsTheCheapestSpotOnOffer) {
  const PriceCase& c = GetParam();
  Orvale::remoteConfig.VideoRewardMaxPrice = c.cap;
  Orvale::remoteConfig.VideoRewardPriceMultiplaier = c.multiplier;
  std::vector<PurchareArea*> spots;
  for (size_t i = 0; i < c.onOffer.size(); ++i) {
    PurchareArea& s = MakeSpot("s" + std::to_string(i), {float(i) * 3, 0, 10}, c.onOffer[i]);
    s.m_IsShowers = c.showers[i];
    s.m_PurchareObjectActivated = true;
    engine.Place(s.Object());
  }
  PurchareArea& hidden = MakeSpot("hidden", {0, 0, 20}, 10);  // not on offer
  engine.Place(hidden.Object());
  Start();
  Steps(1);
  EXPECT_EQ(manager->GetRewardMoneyCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, RewardAmount,
    ::testing::Values(PriceCase{{}, {}, 1000}, PriceCase{{150, 400}, {false, false}, 600},
                      PriceCase{{400, 250}, {false, false}, 1000}, PriceCase{{30, 200}, {true, false}, 800},
                      PriceCase{{1000, 5000}, {false, false}, 1000}, PriceCase{{999.5f}, {false}, 1000},
                      // A cap of 500 at 4 times: just below it, at it, just over it.
                      PriceCase{{124}, {false}, 496, 500}, PriceCase{{125}, {false}, 500, 500},
                      PriceCase{{126}, {false}, 500, 500},
                      // The shipped tuning (the cheapest spot, at most 500): the bag pays for the
                      // cheapest spot on offer, up to the gym's dearest (480); with nothing on
                      // offer it is worth the cap.
                      PriceCase{{100, 400}, {false, false}, 100, 500, 1},
                      PriceCase{{480}, {false}, 480, 500, 1}, PriceCase{{}, {}, 500, 500, 1}));

TEST_F(RewardTest, ASpotThatComesOnOfferLaterCountsTowardsTheBag) {
  PurchareArea& later = MakeSpot("later", {0, 0, 10}, 150);
  engine.Place(later.Object());
  Start();
  Steps(1);
  EXPECT_EQ(manager->GetRewardMoneyCount(), 1000) << "hidden, so not yet";
  later.ActivatePurchare();
  EXPECT_EQ(manager->GetRewardMoneyCount(), 600);
  later.m_IsUnlocked = true;
  EXPECT_EQ(manager->GetRewardMoneyCount(), 1000);
}

TEST_F(RewardTest, NoVideoHalvesTheNextWaitAndAReadyVideoPutsTheBagNearThePlayer) {
  SpawnPoint({20, 0, 20});
  SpawnPoint({3, 0, 1});
  SpawnPoint({-9, 0, 0});
  Start();
  Seconds(60.5);
  EXPECT_FALSE(manager->IsRewardOut());
  EXPECT_EQ(manager->m_Multiplaier, 0.5f);
  videoReady = true;
  Seconds(29);
  EXPECT_FALSE(manager->IsRewardOut());
  Seconds(1.5);
  ASSERT_TRUE(manager->IsRewardOut());
  EXPECT_EQ(manager->m_Multiplaier, 1);
  const glm::vec3 at = manager->ReturnRewardPosition()->Position();
  EXPECT_NEAR(glm::distance(at, glm::vec3(3, 0.02f, 1)), 0, 1e-4);
  Seconds(200);
  EXPECT_TRUE(manager->ReturnRewardPosition()->Owner().ActiveSelf()) << "a bag not taken stays out";
}

TEST_F(RewardTest, StandingOnTheBagOpensTheOfferOncePerVisitAndOnlyWithAVideo) {
  SpawnPoint({0, 0, 0});
  player->GetTransform().SetPosition({10, 0, 10});
  videoReady = true;
  Start();
  Seconds(61);
  ASSERT_TRUE(manager->IsRewardOut());
  videoReady = false;
  int opened = 0;
  auto sub = Reward::OnBagColide.Subscribe([&] { ++opened; });
  WalkOnto({0, 0, 0});
  Steps(10);
  EXPECT_EQ(opened, 0) << "no video ready";
  EXPECT_FALSE(panel->IsOpen());
  videoReady = true;
  Steps(10);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->m_MoneyReward, 1000);
  EXPECT_EQ(panel->m_RewardText->text, "+1000");
  EXPECT_FALSE(joystick->IsEnabled()) << "the controls are off while the window is open";
  panel->DiActivatePanel();
  EXPECT_TRUE(joystick->IsEnabled());
  Steps(10);
  EXPECT_EQ(opened, 1) << "the player must step off and back";
  player->GetTransform().SetPosition({10, 0, 10});
  Steps(2);
  WalkOnto({0, 0, 0});
  Steps(3);
  EXPECT_EQ(opened, 2);
}

// The nearest spawn point may be right where the player stands still to pay, serve or repair: the
// bag that comes out there waits for the player to move before it offers anything, and offers once
// the player has stepped about on it and stopped again.
TEST_F(RewardTest, ABagThatComesOutUnderAPlayerStandingStillWaitsForAStep) {
  SpawnPoint({0, 0, 0});
  videoReady = true;
  int opened = 0;
  auto sub = Reward::OnBagColide.Subscribe([&] { ++opened; });
  Start();
  Seconds(61);
  ASSERT_TRUE(manager->IsRewardOut());
  ASSERT_TRUE(mover->IsStandingStill());
  Steps(30);
  EXPECT_EQ(opened, 0) << "the bag came out under the standing player";
  EXPECT_FALSE(panel->IsOpen());
  mover->m_RunAnimationTransition = 0.6f;  // a step about on the bag
  Steps(2);
  mover->m_RunAnimationTransition = 0;
  Steps(3);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(panel->IsOpen());
}

struct PayCase {
  int reward;
  int iconValue;
  int shownSum;
};

class RewardPayment : public RewardTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(RewardPayment, TheWholeAmountIsCreditedAndFiftyIconsShowTheShare) {
  const PayCase c = GetParam();
  SpawnPoint({5, 0, 5});
  videoReady = true;
  Start();
  Seconds(61);
  wallet->m_Money = 7;
  panel->SetMoneyReward(c.reward);
  panel->ActivatePanel();
  panel->BagRewardButton();
  ASSERT_TRUE(pending);
  pending(true);
  pending(true);  // a second answer pays nothing more
  EXPECT_EQ(Money(), 7 + c.reward);
  ASSERT_EQ(icons.size(), 50u);
  int sum = 0;
  for (int v : icons) {
    EXPECT_EQ(v, c.iconValue);
    sum += v;
  }
  EXPECT_EQ(sum, c.shownSum);
  EXPECT_FLOAT_EQ(delays[49], 0.005f * 49);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(manager->IsRewardOut());
  EXPECT_EQ(manager->m_SpawnTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardPayment,
                         ::testing::Values(PayCase{1003, 20, 1000}, PayCase{600, 12, 600}, PayCase{49, 0, 0}));

// The icons of the money shower only show the reward that was credited at once: when they reach
// the wallet they add nothing more.
TEST_F(RewardTest, TheMoneyShowerIconsDoNotCreditTheRewardASecondTime) {
  SceneObject& hud = VisitPrefabs::MoneyHud(*scene, nullptr);
  auto& spawner = *hud.GetComponent<MoneyUISpawner>();
  engine.Place(hud);
  panel->m_SpawnMoneyUI = nullptr;
  panel->m_MoneyUISpawner = &spawner;
  SpawnPoint({5, 0, 5});
  videoReady = true;
  Start();
  Seconds(61);
  ASSERT_TRUE(manager->IsRewardOut());
  wallet->m_Money = 7;
  panel->SetMoneyReward(600);
  panel->ActivatePanel();
  panel->BagRewardButton();
  ASSERT_TRUE(pending);
  pending(true);
  EXPECT_EQ(Money(), 607) << "credited at once";
  EXPECT_GT(spawner.ReturnIconsInFlight(), 0) << "the icons are on their way";
  Seconds(3);
  EXPECT_EQ(spawner.ReturnIconsInFlight(), 0) << "and have all arrived";
  EXPECT_EQ(Money(), 607) << "arriving icons credit nothing more";
}

TEST_F(RewardTest, AVideoClosedEarlyLeavesTheOfferAndTheBag) {
  SpawnPoint({5, 0, 5});
  videoReady = true;
  Start();
  Seconds(61);
  panel->SetMoneyReward(600);
  panel->ActivatePanel();
  panel->BagRewardButton();
  ASSERT_TRUE(pending);
  pending(false);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(manager->IsRewardOut());
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(icons.empty());
}

TEST_F(RewardTest, WithoutAVideoTheButtonDoesNothing) {
  panel->ActivatePanel();
  panel->BagRewardButton();
  EXPECT_FALSE(pending);
  EXPECT_TRUE(panel->IsOpen());
}

}  // namespace

// The bag on the game's own ad layer and the simulated network: a video closed early pays nothing
// and leaves the offer; one watched to its end pays the bag once, however often the button is
// pressed, and the bag is gone until the next is due.
class RewardOnTheAdNetworkTest : public RewardTest {
 protected:
  RewardOnTheAdNetworkTest() {
    UseVideo(RewardedVideo::Publisher());
    AdNetworkSettings s;
    s.sdkKey = std::string(86, 'k');
    s.fillScale = 100;
    AdSdk::ResetForNewProcess(s);
    OrvaleAds::Init();
  }
  ~RewardOnTheAdNetworkTest() override {
    Orvale::ResetForNewProcess();
    AdSdk::ResetForNewProcess();
  }
};

TEST_F(RewardOnTheAdNetworkTest, AWatchedVideoPaysTheBagOnceAndAClosedOneNothing) {
  SpawnPoint({5, 0, 5});
  Start();
  Seconds(61);
  ASSERT_TRUE(manager->IsRewardOut());
  panel->SetMoneyReward(600);
  panel->ActivatePanel();
  int paidEvents = 0;
  auto sub = RewardPanel::OnRewardPaid.Subscribe([&](int) { ++paidEvents; });
  panel->BagRewardButton();
  ASSERT_NE(AdSdk::Get().CurrentShow(), nullptr);
  Seconds(10);
  ASSERT_TRUE(AdSdk::Get().Close());  // before the end
  Seconds(0.1);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(manager->IsRewardOut());
  // The next video is loaded at the close.
  Seconds(3);
  ASSERT_TRUE(RewardedVideo::Publisher().IsReady());
  panel->BagRewardButton();
  panel->BagRewardButton();  // pressed twice: one video
  EXPECT_EQ(OrvaleAds::tally.rewardedStarted, 2);
  AdSdk::Get().Watch();
  Seconds(0.1);
  EXPECT_EQ(Money(), 600);
  EXPECT_EQ(paidEvents, 1);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(manager->IsRewardOut());
  panel->BagRewardButton();  // the panel is closed, but a stray press must not pay again
  AdSdk::Get().Watch();
  Seconds(0.1);
  EXPECT_EQ(Money(), 600);
}
