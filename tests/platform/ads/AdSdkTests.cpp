// The simulated ad network: notices come only from Update, loads fill by the waterfall after its
// latency, failures and consent behave as the game's advertisement layer expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdCreatives.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Log.h"

namespace {
// The settings test further down accepts a key of 86 characters and refuses one of 85; with a
// malformed key the assertion in Init would fail.
const std::string kKey(86, 'k');

// Each test starts from a freshly reset network with the fixed seed 3. The rewarded notices go
// into one log as short strings in the order they arrive, so a test can compare a whole sequence
// and catch a notice that is missing, extra or too early.
class AdSdkTest : public ::testing::Test {
 protected:
  AdSdkTest() {
    Log::SetConsoleOff();
    AdNetworkSettings s;
    s.sdkKey = kKey;
    s.seed = 3;
    AdSdk::ResetForNewProcess(s);
    subs.push_back(sdk().rewarded.loaded.Subscribe([this](const std::string&, const AdInfo& a) { log.push_back("loaded " + a.networkName); }));
    subs.push_back(sdk().rewarded.loadFailed.Subscribe([this](const std::string&, const AdErrorInfo& e) { log.push_back("failed " + e.code); }));
    subs.push_back(sdk().rewarded.displayFailed.Subscribe([this](const AdErrorInfo&, const AdInfo&) { log.push_back("display failed"); }));
    subs.push_back(sdk().rewarded.displayed.Subscribe([this](const AdInfo&) { log.push_back("displayed"); }));
    // Besides the log entry the last paid amount is kept, because the amount itself can be the
    // special value -1.
    subs.push_back(sdk().rewarded.revenuePaid.Subscribe([this](const AdInfo& a) { log.push_back("paid"); revenue = a.revenue; }));
    subs.push_back(sdk().rewarded.receivedReward.Subscribe([this](const AdInfo&) { log.push_back("reward"); }));
    subs.push_back(sdk().rewarded.hidden.Subscribe([this](const AdInfo&) { log.push_back("hidden"); }));
  }
  static AdSdk& sdk() { return AdSdk::Get(); }
  // InitializeSdk alone leaves the SDK uninitialised; the Update inside Tick(0) completes it, so
  // both calls are needed before an ad is asked for.
  void Init() {
    sdk().InitializeSdk();
    Tick(0);
    ASSERT_TRUE(sdk().IsInitialized());
  }
  // Moves the network's clock on by a number of seconds from where it stands. Tick(0) adds no time
  // but still runs Update, which hands out the notices that are waiting.
  void Tick(double by) { sdk().Update(sdk().Now() + by); }
  // Loads a rewarded video until one fills (the network is seeded, so this is repeatable).
  void LoadUntilReady() {
    // A try may end without a fill, so up to 50 are made. The 60 s step is far longer than the
    // load times tested below, so one try is over before the next begins.
    for (int i = 0; i < 50 && !sdk().IsRewardedAdReady("r"); ++i) {
      sdk().LoadRewardedAd("r");
      Tick(60);
    }
    ASSERT_TRUE(sdk().IsRewardedAdReady("r"));
    // Drops the failed tries and the final load, so that the sequences compared later begin with
    // the show.
    log.clear();
  }
  std::vector<Subscription> subs;
  std::vector<std::string> log;
  double revenue = 0;
};

TEST_F(AdSdkTest, AMalformedKeyNeverInitialisesAndTheKeyIsNotLogged) {
  std::vector<std::string> lines;
  auto sub = Log::OnMessage.Subscribe([&](LogLevel, const std::string& t) { lines.push_back(t); });
  const std::string key = "short-secret-key";
  sdk().SetSdkKey(key);
  sdk().InitializeSdk();
  Tick(1);
  EXPECT_FALSE(sdk().IsInitialized());
  // One message covers the refused key. It is counted before the load request below, so whatever
  // that call might log has no part in this check.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find(key), std::string::npos);
  sdk().LoadRewardedAd("r");
  Tick(60);
  // Before initialisation a load request gives neither a loaded nor a failed notice, even after a
  // minute.
  EXPECT_TRUE(log.empty());
}

TEST_F(AdSdkTest, InitialisationIsANoticeOnTheNextUpdateWithTheConsentDialogState) {
  sdk().Settings().consentDialog = ConsentDialogState::Applies;
  ConsentDialogState seen = ConsentDialogState::Unknown;
  auto sub = sdk().initialised.Subscribe([&](ConsentDialogState s) { seen = s; });
  sdk().InitializeSdk();
  EXPECT_FALSE(sdk().IsInitialized());
  Tick(0);
  EXPECT_TRUE(sdk().IsInitialized());
  EXPECT_EQ(seen, ConsentDialogState::Applies);
}

TEST_F(AdSdkTest, ALoadArrivesAfterItsWaterfallLatencyWithEveryResponse) {
  Init();
  sdk().Settings().fillScale = 100;  // the first network always fills
  AdInfo got;
  auto sub = sdk().rewarded.loaded.Subscribe([&](const std::string&, const AdInfo& a) { got = a; });
  sdk().LoadRewardedAd("r");
  Tick(0.2);  // below the smallest latency of 300 ms
  EXPECT_TRUE(log.empty());
  // The clock now stands 1.3 s after the request, and the load has arrived.
  Tick(1.1);
  ASSERT_EQ(log, std::vector<std::string>{"loaded BrightBid"});
  EXPECT_TRUE(sdk().IsRewardedAdReady("r"));
  ASSERT_EQ(got.waterfallInfo.networkResponses.size(), 4u);
  EXPECT_EQ(got.waterfallInfo.networkResponses[0].adLoadState, "AdLoaded");
  // The waterfall stops at the first network that fills. The later ones are still listed, marked
  // as not attempted, so the total latency equals that of the first response alone.
  EXPECT_EQ(got.waterfallInfo.networkResponses[1].adLoadState, "AdLoadNotAttempted");
  EXPECT_EQ(got.waterfallInfo.latencyMillis, got.waterfallInfo.networkResponses[0].latencyMillis);
}

TEST_F(AdSdkTest, NoFillReportsEveryNetworkAsNoFill) {
  Init();
  ASSERT_TRUE(sdk().SetBehaviour("no fill"));
  AdErrorInfo error;
  auto sub = sdk().rewarded.loadFailed.Subscribe([&](const std::string&, const AdErrorInfo& e) { error = e; });
  sdk().LoadRewardedAd("r");
  Tick(10);
  EXPECT_EQ(log, std::vector<std::string>{"failed NoFill"});
  EXPECT_FALSE(sdk().IsRewardedAdReady("r"));
  for (const auto& r : error.waterfallInfo.networkResponses) {
    EXPECT_EQ(r.adLoadState, "FailedToLoad");
    EXPECT_EQ(r.errorCode, "NoFill");
  }
}

// Nothing may arrive by 3.9 s, and exactly one notice must have come by 9.1 s.
TEST_F(AdSdkTest, SlowFillTakesSecondsNotMilliseconds) {
  Init();
  sdk().SetBehaviour("slow fill");
  sdk().Settings().fillScale = 100;
  sdk().LoadRewardedAd("r");
  Tick(3.9);
  EXPECT_TRUE(log.empty());
  Tick(5.2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(AdSdkTest, ARewardedVideoClosedEarlyGrantsNothingAndPlayedToItsEndGrantsOnce) {
  Init();
  LoadUntilReady();
  sdk().ShowRewardedAd("r", "bag");
  Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid"}));
  EXPECT_FALSE(sdk().Close());  // no close button in the first seconds
  Tick(10);
  EXPECT_TRUE(sdk().Close());  // closed early: no reward
  Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid", "hidden"}));
  // Loads the next video and also clears the log, so the second sequence below is compared from
  // its own start.
  LoadUntilReady();
  sdk().ShowRewardedAd("r", "bag");
  Tick(29.9);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid"}));
  // The clock passes from 29.9 s to 30.1 s of the show, which takes it over the end of the video;
  // closing now brings the reward first and the hidden notice after it.
  Tick(0.2);
  EXPECT_EQ(sdk().SecondsLeft(), 0);
  EXPECT_TRUE(sdk().Close());
  Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
  EXPECT_EQ(sdk().CurrentShow(), nullptr);
  EXPECT_EQ(sdk().Stats().rewards, 1);
}

TEST_F(AdSdkTest, WatchPlaysToTheEndRewardBeforeHidden) {
  Init();
  LoadUntilReady();
  sdk().ShowRewardedAd("r", "bag");
  Tick(1);
  sdk().Watch();
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid"}));  // nothing from inside the call
  Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
}

// The close button is refused at 4.9 s of the show and accepted at 5.1 s.
TEST_F(AdSdkTest, AnInterstitialMayBeClosedEarlyAfterItsCloseDelay) {
  Init();
  sdk().Settings().fillScale = 100;
  sdk().LoadInterstitial("i");
  Tick(10);
  ASSERT_TRUE(sdk().IsInterstitialReady("i"));
  sdk().ShowInterstitial("i", "p");
  Tick(4.9);
  EXPECT_FALSE(sdk().Close());
  Tick(0.2);
  EXPECT_TRUE(sdk().Close());
}

TEST_F(AdSdkTest, DisplayFailsOnRequestAndUsesUpTheLoadedAd) {
  Init();
  LoadUntilReady();
  // The behaviour is changed only after the ad has loaded, so the failure belongs to the show. No
  // show is opened, the notice waits for the next Update, and the caller has to load again.
  sdk().SetBehaviour("display fails");
  sdk().ShowRewardedAd("r", "bag");
  EXPECT_EQ(sdk().CurrentShow(), nullptr);
  Tick(0);
  EXPECT_EQ(log, std::vector<std::string>{"display failed"});
  EXPECT_FALSE(sdk().IsRewardedAdReady("r"));
}

TEST_F(AdSdkTest, WithoutConsentAdsAreNotPersonalisedAndEarnLess) {
  Init();
  sdk().Settings().fillScale = 100;
  AdInfo got;
  auto sub = sdk().rewarded.loaded.Subscribe([&](const std::string&, const AdInfo& a) { got = a; });
  sdk().Settings().consentDialog = ConsentDialogState::Applies;
  sdk().SetHasUserConsent(false);
  sdk().LoadRewardedAd("r");
  Tick(10);
  EXPECT_FALSE(got.personalised);
  EXPECT_LT(got.revenue, 0.024);
  sdk().ShowRewardedAd("r", "bag");
  // The ad loaded without consent is played out before the second load, so got then describes an
  // ad requested under the new consent.
  sdk().Watch();
  Tick(0);
  sdk().SetHasUserConsent(true);
  sdk().LoadRewardedAd("r");
  Tick(10);
  EXPECT_TRUE(got.personalised);
  EXPECT_DOUBLE_EQ(got.revenue, 0.024);
}

TEST_F(AdSdkTest, ANetworkThatDoesNotTellItsRevenuePaysMinusOne) {
  Init();
  // The waterfall is cut down to a single network, so a fill can come from no other.
  sdk().Settings().networks = {{{"OpenLot", "1", "1"}, 1.0, -1}};
  LoadUntilReady();
  sdk().ShowRewardedAd("r", "bag");
  Tick(0);
  EXPECT_EQ(revenue, -1);
  // The listener is given the -1 as it is, but it is not added to the total, which would otherwise
  // fall below zero.
  EXPECT_EQ(sdk().Stats().revenue, 0);
}

TEST_F(AdSdkTest, TheBannerPaysOnEachFillWhileVisible) {
  Init();
  sdk().Settings().fillScale = 100;
  int paid = 0;
  auto sub = sdk().banner.revenuePaid.Subscribe([&](const AdInfo&) { ++paid; });
  sdk().ShowBanner("b");  // not created yet: nothing
  Tick(1);
  EXPECT_FALSE(sdk().IsBannerVisible());
  sdk().CreateBanner("b");
  sdk().ShowBanner("b");
  Tick(0);
  EXPECT_TRUE(sdk().IsBannerFilled());
  Tick(30);
  // One payment came with the first fill at Tick(0), the second with the refresh 30 s later.
  // Hidden for the next 60 s, the banner adds none.
  EXPECT_EQ(paid, 2);
  sdk().HideBanner("b");
  Tick(60);
  EXPECT_EQ(paid, 2);
  EXPECT_FALSE(sdk().IsBannerVisible());
}

TEST(AdNetworkSettingsTest, DocumentsAndBehaviours) {
  std::string error;
  auto s = AdNetworkSettings::FromJsonText(R"({"behaviour":"no fill","seed":9,"networks":[{"name":"A","fillRate":1}]})", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->fillScale, 0);
  EXPECT_EQ(s->seed, 9u);
  ASSERT_EQ(s->networks.size(), 1u);
  // In turn: an array instead of an object, an unknown behaviour, a smallest latency above the
  // largest, a text that breaks off, and a string where a number belongs. The error is cleared
  // each round so that an earlier message cannot stand in for a missing one.
  for (const char* bad : {"[1]", "{\"behaviour\":\"lots\"}", "{\"latencyMinMillis\":5,\"latencyMaxMillis\":1}", "{", "{\"seed\":\"x\"}"}) {
    error.clear();
    EXPECT_FALSE(AdNetworkSettings::FromJsonText(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_TRUE(AdNetworkSettings::IsWellFormedKey(std::string(85, 'a') + "_"));
  EXPECT_FALSE(AdNetworkSettings::IsWellFormedKey(std::string(85, 'a') + "!"));
  EXPECT_FALSE(AdNetworkSettings::IsWellFormedKey(std::string(85, 'a')));
}
}  // namespace

TEST(AdCreatives, AnAdKeepsItsCreativeAndSuccessiveAdsTakeEveryCampaignInTurn) {
  // The network's own numbering: one campaign after the other, the first ad the first campaign.
  std::vector<int> seen;
  for (int n = 1; n <= 2 * kAdCreativeCount; ++n) seen.push_back(AdCreativeOf("cr-" + std::to_string(n)));
  // seen[n] belongs to "cr-" followed by n + 1, so cr-1 gives campaign 0 and the number after the
  // last campaign gives 0 again. Two full rounds are checked.
  for (int n = 0; n < 2 * kAdCreativeCount; ++n) EXPECT_EQ(seen[size_t(n)], n % kAdCreativeCount) << "cr-" << n + 1;
  // Any other name still lands on a campaign the game can draw, the same one every time it is asked.
  for (const std::string id : {"", "cr-", "cr-0", "cr-x7", "cr-12345678901234567890", "network-creative", "--"}) {
    // These names have no number, a zero, letters, or twenty digits, which is more than a signed
    // 64-bit integer holds. The result must still lie between 0 and kAdCreativeCount - 1.
    const int creative = AdCreativeOf(id);
    EXPECT_GE(creative, 0) << id;
    EXPECT_LT(creative, kAdCreativeCount) << id;
    EXPECT_EQ(AdCreativeOf(id), creative) << id;
  }
}

TEST_F(AdSdkTest, TheBannerKeepsTheAdOfItsLastFillAndAClickIsOnlyCounted) {
  Init();
  sdk().Settings().fillScale = 100;
  std::vector<std::string> paid;
  auto sub = sdk().banner.revenuePaid.Subscribe([&](const AdInfo& a) { paid.push_back(a.creativeIdentifier); });
  sdk().CreateBanner("b");
  sdk().ShowBanner("b");
  Tick(0);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(sdk().BannerAd().creativeIdentifier, paid[0]);
  Tick(sdk().Settings().bannerRefreshSeconds);
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_NE(paid[1], paid[0]) << "each refresh brings the next creative";
  EXPECT_EQ(sdk().BannerAd().creativeIdentifier, paid[1]);
  // This is a copy, so the counts taken here stay as they were while RecordClick changes the live
  // ones.
  const AdSdk::Counters before = sdk().Stats();
  sdk().RecordClick();
  EXPECT_EQ(sdk().Stats().clicks, before.clicks + 1);
  EXPECT_EQ(sdk().Stats().revenue, before.revenue) << "a click earns nothing here";
  EXPECT_TRUE(sdk().IsBannerFilled());
}
