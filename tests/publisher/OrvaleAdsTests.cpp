// The advertisement layer on the simulated network: the interstitial gates at their edges, the
// rewarded flow, failures and retries, consent, the banner and the events with their contexts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/AdSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/ui/Widgets.h"
#include "publisher/GdprPopup.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleAds.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "publisher/PublisherFixture.h"

namespace {
// Frames of a quarter second keep game time exact, so a gate can be tested at its very edge.
constexpr float kStep = 0.25f;

// The layer started on its own (as the facade's start-up starts it), on a network that fills.
class OrvaleAdsTest : public PublisherFixture {
 public:
  OrvaleAdsTest() { AdSdk::ResetForNewProcess(Filling()); }
  static AdNetworkSettings Filling() {
    AdNetworkSettings s;
    s.sdkKey = std::string(86, 'k');
    s.fillScale = 100;  // every load fills from the first network
    return s;
  }
  ~OrvaleAdsTest() override { AdSdk::ResetForNewProcess(); }
  void Start() {
    OrvaleAds::Init();
    Run(2);
  }
  void Run(double seconds) { Seconds(seconds, kStep); }
  void RunTo(double gameTime) { Run(gameTime - Time::GameTime()); }
  static AdSdk& sdk() { return AdSdk::Get(); }
  static int Count(const std::string& name) {
    int n = 0;
    for (const auto& e : OrvaleAds::sentEvents) n += e.eventName == name;
    return n;
  }
  static const OrvaleAdSentEvent* Last(const std::string& name) {
    for (auto it = OrvaleAds::sentEvents.rbegin(); it != OrvaleAds::sentEvents.rend(); ++it)
      if (it->eventName == name) return &*it;
    return nullptr;
  }
  static bool Show() { return Orvale::ShowInterstitial(OrvaleConfig::AD_INTERSTITIAL_BUILD_ITEM); }
  // Shows and closes one interstitial now; returns the game time it closed at.
  double ShowAndClose() {
    EXPECT_TRUE(Show());
    Run(kStep);
    sdk().Watch();
    Run(kStep);
    return Time::GameTime();
  }
};

TEST_F(OrvaleAdsTest, TheFirstInterstitialComesFortyFiveSecondsAfterTheStart) {
  Start();
  RunTo(44.75);
  const size_t before = OrvaleAds::sentEvents.size();
  EXPECT_FALSE(Show());
  EXPECT_EQ(OrvaleAds::sentEvents.size(), before);  // a time gate refuses without an event
  RunTo(45);
  EXPECT_TRUE(Show());
  const auto* start = Last("int_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->placement, "ad_interstitial_build_item");
  EXPECT_EQ(start->context, "ad_interstitial_build_item");
  EXPECT_FALSE(start->batchMode);
}

TEST_F(OrvaleAdsTest, EachGateAtItsEdge) {
  struct Case {
    const char* gate;
    std::function<void(OrvaleAdsTest&)> since;  // starts the gate's clock at the current time
    double interval;
  };
  const std::vector<Case> cases = {
      {"after the start", [](OrvaleAdsTest&) {
         OrvaleAds::gameStartTime = static_cast<float>(Time::GameTime());
         OrvaleAds::timeSinceLastRewarded = -1000;
       }, 30},
      {"after an interstitial", [](OrvaleAdsTest& t) { t.ShowAndClose(); }, 35},
      {"after a rewarded video", [](OrvaleAdsTest& t) {
         ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
         Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
         t.Run(kStep);
         sdk().Watch();
         t.Run(kStep);
       }, 45},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gate);
    RunTo(Time::GameTime() + 60);  // past every gate
    c.since(*this);
    const double from = Time::GameTime();
    RunTo(from + c.interval - kStep);
    EXPECT_FALSE(Show());
    RunTo(from + c.interval);
    EXPECT_TRUE(Show());
    sdk().Watch();
    Run(kStep);
  }
}

TEST_F(OrvaleAdsTest, NoInterstitialWhileARewardedVideoIsShowing) {
  Start();
  RunTo(100);
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
  RunTo(200);  // the video is still on screen, however long
  EXPECT_TRUE(OrvaleAds::rewardedShowing);
  EXPECT_FALSE(Show());
  sdk().Watch();
  Run(kStep);
  EXPECT_FALSE(Show());  // and 45 s after it closed
}

TEST_F(OrvaleAdsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Start();
  std::vector<bool> results;
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [&](bool paid) { results.push_back(paid); });
  Run(10);
  ASSERT_TRUE(sdk().Close());  // closed early
  Run(kStep);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(Count("rew_shown"), 0);
  // The load at the close came too soon after the last request; the next query makes it.
  Run(40);
  EXPECT_FALSE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Run(2);
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [&](bool paid) { results.push_back(paid); });
  Run(31);
  ASSERT_TRUE(sdk().Close());
  Run(kStep);
  Run(kStep);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));  // once each
  const auto* shown = Last("rew_shown");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->placement, "ad_rewarded_cash_bag");
  EXPECT_EQ(shown->networkName, "BrightBid");
  EXPECT_FALSE(shown->batchMode);
}

TEST_F(OrvaleAdsTest, AFailedInterstitialDisplayReportsAndReloadsAtOnce) {
  Start();
  RunTo(60);
  sdk().SetBehaviour("display fails");
  bool closed = false;
  ASSERT_TRUE(Orvale::ShowInterstitial(OrvaleConfig::AD_INTERSTITIAL_BUILD_ITEM, [&] { closed = true; }));
  const int fetches = Count("int_fetch");
  Run(kStep);
  EXPECT_FALSE(closed);  // the close action is not called
  EXPECT_EQ(Count("int_fetch"), fetches + 1);
  EXPECT_EQ(Count("int_shown"), 0);
  Run(2);
  EXPECT_TRUE(OrvaleAds::interstitialFetched);
}

TEST_F(OrvaleAdsTest, AFailedRewardedDisplayWaitsForTheNextQueryToReload) {
  Start();
  sdk().SetBehaviour("display fails");
  bool called = false;
  ASSERT_TRUE(OrvaleAds::RewardedAvailable());
  OrvaleAds::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [&](bool) { called = true; });
  const int fetches = Count("rew_fetch");
  Run(40);
  EXPECT_FALSE(called);
  EXPECT_FALSE(OrvaleAds::rewardedShowing);
  EXPECT_EQ(Count("rew_fetch"), fetches);
  EXPECT_FALSE(OrvaleAds::RewardedAvailable());  // this query loads
  EXPECT_EQ(Count("rew_fetch"), fetches + 1);
}

TEST_F(OrvaleAdsTest, NoFillReportsRetriesAfterThirtySecondsAndNeverShows) {
  sdk().SetBehaviour("no fill");
  sdk().Settings().latencyMinMillis = sdk().Settings().latencyMaxMillis = 100;
  OrvaleAds::Init();
  while (Count("int_not_loaded") == 0 && Time::GameTime() < 10) Run(kStep);
  const double failedAt = Time::GameTime();
  EXPECT_EQ(Count("int_not_loaded"), 1);
  EXPECT_EQ(Count("rew_not_loaded"), 1);
  const auto* failed = Last("rew_not_loaded");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->context.rfind("{\"error_info\": \"AdError{code=NoFill", 0), 0u) << failed->context;
  EXPECT_NE(Last("waterfall_info_rew_not_loaded")->context.find("\"error_code\":\"NoFill\""), std::string::npos);
  const int interstitialFetches = Count("int_fetch"), rewardedFetches = Count("rew_fetch");
  RunTo(failedAt + 30 - kStep);
  EXPECT_EQ(Count("int_fetch"), interstitialFetches);
  RunTo(failedAt + 30);
  EXPECT_EQ(Count("int_fetch"), interstitialFetches + 1);  // 30 s after the failure
  // The rewarded retry falls within 35 s of the last request and is dropped; the game's next
  // availability query loads.
  EXPECT_EQ(Count("rew_fetch"), rewardedFetches);
  RunTo(failedAt + 36);
  EXPECT_FALSE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  EXPECT_EQ(Count("rew_fetch"), rewardedFetches + 1);
  RunTo(100);
  EXPECT_FALSE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  bool called = false;
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [&](bool) { called = true; });
  EXPECT_FALSE(Show());
  EXPECT_EQ(Last("int_nofill")->placement, "ad_interstitial_build_item");
  Run(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(sdk().CurrentShow(), nullptr);
}

TEST_F(OrvaleAdsTest, NothingLoadsBeforeConsentAndRefusedConsentMeansNoPersonalisedAds) {
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  sdk().Settings().consentDialog = ConsentDialogState::Applies;
  Start();
  Run(10);
  EXPECT_FALSE(OrvaleAds::gdprDone);
  EXPECT_EQ(Count("int_fetch") + Count("rew_fetch"), 0);
  EXPECT_EQ(sdk().Stats().loads, 0);
  OrvaleAds::GdprAnswered(false);
  Run(2);
  EXPECT_TRUE(OrvaleAds::gdprDone);
  ASSERT_TRUE(OrvaleAds::RewardedAvailable());
  OrvaleAds::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
  ASSERT_NE(sdk().CurrentShow(), nullptr);
  EXPECT_FALSE(sdk().CurrentShow()->info.personalised);
}

// With the consent popup up and no answer, whatever the game asks meanwhile (the money bag's
// readiness every few seconds, interstitials at its breaks, a load straight away) asks the
// network for nothing: no advertisement request of any kind before consent is settled.
TEST_F(OrvaleAdsTest, AnUnansweredConsentPopupForFiveMinutesAsksTheNetworkForNothing) {
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  Start();
  ASSERT_NE(GdprPopup::instance, nullptr);
  ASSERT_TRUE(GdprPopup::instance->IsShowing());
  bool anyAd = false;
  for (int second = 0; second < 300; ++second) {
    anyAd |= Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG);
    anyAd |= Show();
    Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [&](bool) { anyAd = true; });
    OrvaleAds::FetchInterstitial();
    OrvaleAds::FetchRewarded();
    Run(1);
  }
  EXPECT_FALSE(anyAd);
  EXPECT_EQ(sdk().Stats().loads, 0);
  EXPECT_EQ(Count("int_fetch") + Count("rew_fetch"), 0);
  EXPECT_EQ(sdk().CurrentShow(), nullptr);
  // The answer lets the layer load, and the SDK hears of it once, from the button.
  GdprPopup::instance->AcceptButton()->Press();
  Run(3);
  EXPECT_TRUE(OrvaleAds::gdprDone);
  EXPECT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  EXPECT_EQ(sdk().Stats().consentCalls, 1);
}

// The answer is handed to the SDK once; a later launch finds it stored, skips the popup and does
// not hand it again; the SDK remembers it and its ads stay personalised.
TEST_F(OrvaleAdsTest, ConsentIsHandedToTheSdkOnceAndTheSdkKeepsItForLaterLaunches) {
  auto launch = [&] {
    OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
    sdk().KeepConsentIn(dir / "ad-network-consent");
    Start();
  };
  launch();
  GdprPopup::instance->AcceptButton()->Press();
  Run(3);
  EXPECT_EQ(sdk().Stats().consentCalls, 1);

  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::ResetForNewProcess();
  AdSdk::ResetForNewProcess(Filling());
  launch();
  EXPECT_TRUE(OrvaleAds::gdprDone);
  ASSERT_NE(GdprPopup::instance, nullptr);
  EXPECT_FALSE(GdprPopup::instance->IsShowing());
  EXPECT_EQ(sdk().Stats().consentCalls, 0) << "the stored consent is not handed to the SDK again";
  EXPECT_TRUE(sdk().HasUserConsent());
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
  ASSERT_NE(sdk().CurrentShow(), nullptr);
  EXPECT_TRUE(sdk().CurrentShow()->info.personalised);
}

TEST_F(OrvaleAdsTest, RevenueReachesTheAttributionServiceUnderTheMediationsSourceName) {
  Start();
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
  Run(1);
  ASSERT_FALSE(AttributionSdk::Revenues().empty());
  const AttributionAdRevenue& paid = AttributionSdk::Revenues().back();
  EXPECT_EQ(paid.source, "applovin_max_sdk");
  EXPECT_EQ(paid.currency, "USD");
  EXPECT_EQ(paid.placement, "ad_rewarded_cash_bag");
  EXPECT_GT(paid.revenue, 0);
}

TEST_F(OrvaleAdsTest, WhereConsentDoesNotApplyTheLayerDoesNotWait) {
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  sdk().Settings().consentDialog = ConsentDialogState::DoesNotApply;
  Start();
  EXPECT_TRUE(OrvaleAds::skipGDPR);
  EXPECT_TRUE(OrvaleAds::gdprDone);
}

TEST_F(OrvaleAdsTest, TheBannerShowsFiveSecondsAfterTheLayerIsReadyAndNoAdsTakesItAway) {
  Orvale::ShowBanner();  // before the layer is ready: only remembered
  EXPECT_TRUE(OrvaleAds::shouldShowBanner);
  Start();
  Run(2.5);
  EXPECT_FALSE(sdk().IsBannerVisible());
  Run(1);
  EXPECT_TRUE(sdk().IsBannerVisible());
  EXPECT_EQ(Count("banner_init"), 1);
  EXPECT_EQ(Last("banner_shown")->placement, "banner");
  EXPECT_EQ(Count("banner_paid"), 1);
  Orvale::NoAds();
  EXPECT_FALSE(sdk().IsBannerVisible());
  EXPECT_EQ(Count("banner_hide"), 1);
  Orvale::ShowBanner();
  Run(10);
  EXPECT_FALSE(sdk().IsBannerVisible());
}

TEST_F(OrvaleAdsTest, AfterNoAdsTheBannerNeverComesBackInALaterRun) {
  StartLayer();
  Run(8);
  ASSERT_TRUE(sdk().IsBannerVisible());
  Orvale::NoAds();
  EXPECT_FALSE(sdk().IsBannerVisible());
  // The next launch: a fresh process on the same data folder asks for the banner as every launch does.
  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::ResetForNewProcess();
  AdSdk::ResetForNewProcess(Filling());
  StartLayer();
  Run(10);
  EXPECT_TRUE(Orvale::noads);
  EXPECT_FALSE(sdk().IsBannerVisible());
  EXPECT_EQ(Count("banner_init"), 0);
  EXPECT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG)) << "no-ads leaves the bag's video";
}

TEST_F(OrvaleAdsTest, ABannerShownAgainReportsEachPaymentOnce) {
  Start();
  Orvale::ShowBanner();
  Run(6);
  Orvale::HideBanner();
  Orvale::ShowBanner();
  Run(6);
  EXPECT_TRUE(sdk().IsBannerVisible());
  EXPECT_EQ(Count("banner_paid"), 2);
}

TEST_F(OrvaleAdsTest, HideBannerBeforeItShowsCancelsTheRequest) {
  Orvale::ShowBanner();
  Orvale::HideBanner();
  Start();
  Run(10);
  EXPECT_FALSE(sdk().IsBannerVisible());
}

TEST_F(OrvaleAdsTest, HideBannerWhileTheBannerWaitsToComeUpKeepsItAway) {
  Start();
  Orvale::ShowBanner();  // the layer is ready: the banner is 5 s away
  Run(2);
  Orvale::HideBanner();
  Run(10);
  EXPECT_FALSE(sdk().IsBannerVisible());
  EXPECT_EQ(Count("banner_init"), 0);
  Orvale::ShowBanner();  // asked for again after the hide: it comes
  Run(6);
  EXPECT_TRUE(sdk().IsBannerVisible());
}

TEST_F(OrvaleAdsTest, AnUnknownRevenueGoesOutAsNoneWithItsCpmAsItStands) {
  sdk().Settings().networks = {{{"OpenLot", "1.8.0.0", "1.8.0"}, 1.0, -1}};
  Start();
  const auto* loaded = Last("rew_loaded");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->revenue, 0);
  EXPECT_EQ(loaded->networkName, "OpenLot");
  EXPECT_TRUE(loaded->batchMode);
  EXPECT_NE(loaded->context.find("\"revenue_cpm\": \"-100000\"}"), std::string::npos) << loaded->context;
  EXPECT_EQ(loaded->context.rfind("{\"waterfall_info_name\": \" Rewarded waterfall\", \"waterfall_info_latency\": \"", 0), 0u);
  EXPECT_NE(loaded->context.find("\"network\": \"OpenLot\", \"ad_unit_identifier\": \" \" , \"network_placement\":\"OpenLot-Rewarded\""),
            std::string::npos) << loaded->context;
  const auto* info = Last("networks_info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->context, "[{\"network\": \"OpenLot\", \"AdapterVersion\": \"1.8.0.0\", \"SdkVersion\": \"1.8.0\"}]");
  const auto* waterfall = Last("waterfall_info_rew_loaded");
  ASSERT_NE(waterfall, nullptr);
  EXPECT_EQ(waterfall->context.rfind("[{\"network_name\":\"OpenLot\",\"ad_load_state\":\"AdLoaded\", \"latency\":\"", 0), 0u);
  EXPECT_NE(waterfall->context.find("\", \"error_code\":\"\", \"error_message\":\"\"}]"), std::string::npos);
}

// Every ad event of a game as the event file holds it: the whole record, member by member, from
// a launch (the facade starts the layer and asks for the banner) through a rewarded video, an
// interstitial and the banner taken away.
TEST_F(OrvaleAdsTest, EachAdEventReachesTheEventFileWithItsMembers) {
  StartLayer();
  ASSERT_TRUE(Orvale::initialized);
  Run(8);  // the banner is up 5 s after the layer is ready
  ASSERT_TRUE(sdk().IsBannerVisible());
  ASSERT_TRUE(Orvale::RewardedAvailable(OrvaleConfig::AD_REWARDED_CASH_BAG));
  Orvale::ShowRewarded(OrvaleConfig::AD_REWARDED_CASH_BAG, [](bool) {});
  Run(kStep);
  sdk().Watch();
  Run(kStep);
  RunTo(Time::GameTime() + 46);  // past the gate after a rewarded video
  ASSERT_TRUE(Show());
  Run(kStep);
  sdk().Watch();
  Run(kStep);
  Orvale::HideBanner();

  std::map<std::string, nlohmann::json> last;
  for (const std::string& line : EventLines()) {
    const nlohmann::json j = nlohmann::json::parse(line);
    last[j["name"].get<std::string>()] = j["event"];
  }
  const std::string bag = "ad_rewarded_cash_bag", build = "ad_interstitial_build_item";
  struct Expected {
    const char* name;
    std::string placement, network, networkPlacement;
    double revenue;
    std::string context;
    bool batch;
  };
  // The first network fills every load and pays 0.024 for a personalised display.
  const Expected expected[] = {
      {"rew_fetch", "", "", "", 0, "", true},
      {"rew_start", bag, "", "", 0, bag, false},
      {"rew_shown", bag, "BrightBid", "BrightBid-Rewarded", 0.024, bag, false},
      {"rew_paid", bag, "BrightBid", "BrightBid-Rewarded", 0.024, bag, false},
      {"int_fetch", "", "", "", 0, "", true},
      {"int_start", build, "", "", 0, build, false},
      {"int_shown", build, "BrightBid", "BrightBid-Interstitial", 0.024, build, false},
      {"int_paid", build, "BrightBid", "BrightBid-Interstitial", 0.024, build, false},
      {"banner_init", "", "", "", 0, "", true},
      {"banner_shown", "banner", "BrightBid", "BrightBid-Banner", 0.024, "", true},
      {"banner_paid", "banner", "BrightBid", "BrightBid-Banner", 0.024, "", true},
      {"banner_hide", "", "", "", 0, "", true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(last.count(e.name));
    const nlohmann::json& r = last[e.name];
    EXPECT_EQ(r["placement"], e.placement);
    EXPECT_EQ(r["ad_network"], e.network);
    EXPECT_EQ(r["network_placement_id"], e.networkPlacement);
    EXPECT_DOUBLE_EQ(r["revenue"].get<double>(), e.revenue);
    EXPECT_EQ(r["context"], e.context);
    EXPECT_EQ(r["batch_mode"], e.batch);
    EXPECT_EQ(r["level"], Orvale::orvaleSavedSettings.level);
    EXPECT_EQ(r["stage"], Orvale::orvaleSavedSettings.stage);
    EXPECT_EQ(r["device_id"], Orvale::deviceId);
  }
  // The load events carry the waterfall in their context.
  const std::string loaded = last["int_loaded"]["context"];
  EXPECT_EQ(loaded.rfind("{\"waterfall_info_name\": \" Interstitial waterfall\", \"waterfall_info_latency\": \"", 0), 0u)
      << loaded;
  EXPECT_NE(loaded.find("\"revenue_cpm\": \"2400\"}"), std::string::npos) << loaded;
  EXPECT_EQ(last["int_loaded"]["network_placement_id"], "BrightBid-Interstitial");
}

TEST_F(OrvaleAdsTest, TestAdsUseTheTestUnits) {
  OrvaleRemoteConfig::adsConfig.test_ads = true;
  OrvaleRemoteConfig::adsInternalSettings.rewarded_id = "real";
  Start();
  EXPECT_EQ(OrvaleAds::_rewardedVideoAdUnits, "testId");
  EXPECT_TRUE(OrvaleAds::RewardedAvailable());
}
}  // namespace
