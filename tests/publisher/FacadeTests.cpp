// The facade's start-up, settings record, ping tick, long-pause rule and attribution bridge.
#include <nlohmann/json.hpp>

#include "platform/attribution/AttributionSdk.h"
#include "publisher/OrvaleAdjust.h"
#include "publisher/PublisherFixture.h"

namespace {

using nlohmann::json;

class Facade : public PublisherFixture {};

TEST_F(Facade, FirstLaunchWritesOneSettingsFileWithTheNewIdentityAndFreshValues) {
  StartLayer();
  ASSERT_TRUE(Orvale::initialized);
  const json saved = json::parse(ReadFile("OrvaleSettings.json"));
  // The order on disk is checked against the text itself.
  const std::string text = ReadFile("OrvaleSettings.json");
  EXPECT_EQ(text.find("{\"deviceId\":"), 0u);
  EXPECT_LT(text.find("\"offlineTime\":0"), text.find("\"level\":0"));
  EXPECT_NE(text.find("\"registeredSKAD\":false,\"noads\":false}"), std::string::npos);
  EXPECT_EQ(saved["deviceId"].get<std::string>().size(), 36u);
  EXPECT_EQ(saved["deviceId"], Orvale::deviceId);
  EXPECT_EQ(saved["deviceId"].get<std::string>()[14], '4') << "a version-4 random UUID";
  EXPECT_EQ(Sent("app_start"), 1);
  EXPECT_NE(Last().json.find("\"context\":\"02-08-2022 (2)\""), std::string::npos);

  const std::string before = Orvale::deviceId;
  Orvale::Init();  // a second call does nothing
  Frames(10);
  EXPECT_EQ(Orvale::deviceId, before);
  EXPECT_EQ(Sent("app_start"), 1);
}

TEST_F(Facade, TheIdentityStaysAcrossRunsAndTheLevelIsKept) {
  StartLayer();
  Orvale::LevelStart(4, "");
  const std::string id = Orvale::deviceId;
  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::ResetForNewProcess();
  StartLayer();
  EXPECT_EQ(Orvale::deviceId, id);
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 4);
}

TEST_F(Facade, LevelStartBeforeStartUpSendsNothingButSavesTheLevel) {
  Orvale::orvaleSavePath = dir / "OrvaleSettings.json";
  Orvale::LevelStart(3, "");
  EXPECT_EQ(OrvalePlatformManager::sentCount, 0);
  EXPECT_EQ(Orvale::droppedEvents, 1);
  EXPECT_NE(ReadFile("OrvaleSettings.json").find("\"level\":3"), std::string::npos);
  EXPECT_TRUE(Orvale::_level_started);
}

TEST_F(Facade, AnAdvertisingLookupThatNeverEndsDoesNotHoldTheStartUp) {
  OrvaleJava::advertisingLookupHangs = true;
  OrvaleConfig::init();
  Frames(60);
  EXPECT_EQ(Orvale::state, Orvale::State::WaitingForAdvertisingId);
  Frames(static_cast<int>(Orvale::kAdvertisingLookupLimit * 60) + 30);
  EXPECT_TRUE(Orvale::initialized);
  EXPECT_EQ(Orvale::deviceIDFA, "");
  EXPECT_TRUE(log.Contains("advertising identifier did not arrive", LogLevel::Warning));
}

TEST_F(Facade, StartUpTakesTheIdentifiersAndTheConfigurationVersion) {
  OrvaleRemoteConfig::version = "2.0-remote";
  StartLayer();
  EXPECT_EQ(Orvale::deviceIDFA, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Orvale::trackingPopupStatus, "unavailable");
  EXPECT_EQ(Orvale::appVersion, "2.0-remote");
  EXPECT_EQ(OrvaleJava::GetStats().initCalls, 1);
}

TEST_F(Facade, PingCarriesNineteenSamplesFirstThenTwentyAndGoesAtOnceWhenALevelStartsOrEnds) {
  StartLayer();
  auto pings = [] {
    std::vector<std::string> out;
    for (auto& e : OrvalePlatformManager::lastEvents)
      if (e.name == "ping") out.push_back(e.fps);
    return out;
  };
  auto count = [](const std::string& fps) { return fps == "[]" ? 0 : 1 + std::count(fps.begin(), fps.end(), ','); };
  Frames(60 * 20 + 5);
  ASSERT_EQ(pings().size(), 1u);
  EXPECT_EQ(count(pings()[0]), 19);
  // Each sample is the frames of that second, cut to a whole number (59 or 60 at 60 frames a second).
  EXPECT_TRUE(pings()[0].substr(0, 4) == "[60," || pings()[0].substr(0, 4) == "[59,") << pings()[0];
  Frames(60 * 20);
  ASSERT_EQ(pings().size(), 2u);
  EXPECT_EQ(count(pings()[1]), 20);
  Frames(60 * 3);
  Orvale::LevelStart(2, "");  // the state changes: the next tick sends what it has at once
  Frames(61);
  ASSERT_EQ(pings().size(), 3u);
  EXPECT_GE(count(pings()[2]), 3);
  EXPECT_LE(count(pings()[2]), 4) << "only the ticks since the last ping";
  EXPECT_NE(Last().json.find("\"level\":0,\"stage\":0"), std::string::npos) << "the previous state's level";
}

TEST_F(Facade, CompletingAndStartingALevelInOneFrameIsNoChangeForThePing) {
  StartLayer();
  Orvale::LevelStart(1, "");
  Frames(65);
  const int before = Sent("ping");
  Orvale::LevelComplete(1, "");
  Orvale::LevelStart(2, "");
  Frames(65);
  EXPECT_EQ(Sent("ping"), before);
}

TEST_F(Facade, FocusRegainedAfterTwoMinutesStartsTheTransportAgainAndSaysAppStart) {
  StartLayer();
  int64_t now = 1'000'000;
  Orvale::wallClock = [&] { return now; };
  struct Case {
    int64_t away;
    bool restarts;
  } cases[] = {{119, false}, {120, true}, {600, true}};
  for (const auto& c : cases) {
    const int starts = Sent("app_start"), inits = OrvaleJava::GetStats().initCalls;
    engine.SetFocus(false);
    now += c.away;
    engine.SetFocus(true);
    EXPECT_EQ(Sent("app_start") - starts, c.restarts ? 1 : 0) << c.away;
    EXPECT_EQ(OrvaleJava::GetStats().initCalls - inits, c.restarts ? 1 : 0) << c.away;
  }
  EXPECT_NE(Last().json.find("\"context\":\"\""), std::string::npos);
}

TEST_F(Facade, FocusWithoutAnEarlierLossDoesNothing) {
  StartLayer();
  Orvale::wallClock = [] { return int64_t{5'000'000}; };
  const int starts = Sent("app_start");
  engine.SetFocus(true);
  EXPECT_EQ(Sent("app_start"), starts);
}

TEST_F(Facade, NoAdsIsKeptAcrossARestart) {
  StartLayer();
  Orvale::NoAds();
  EXPECT_TRUE(Orvale::noads);
  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::ResetForNewProcess();
  StartLayer();
  EXPECT_TRUE(Orvale::noads);
}

class Attribution : public PublisherFixture {
 protected:
  void Configure(const std::string& network) {
    OrvaleRemoteConfig::gameSettings.adjust_id = "attribution-app";
    if (!network.empty()) std::ofstream(dir / "attribution.json") << "{\"delaySeconds\":7,\"network\":\"" << network << "\"}";
  }
};

TEST_F(Attribution, TheInstallAttributionReachesTheIdentityAndTheSettingsFile) {
  Configure("Spring Network");
  StartLayer();
  Frames(1);  // the bridge's set-up waits for the facade's start-up to finish
  EXPECT_EQ(Sent("attribution_start"), 1);
  EXPECT_TRUE(AttributionSdk::Started());
  EXPECT_EQ(AttributionSdk::Config().externalDeviceId, Orvale::deviceId);
  Frames(60 * 11);  // polls at 5 s (nothing yet) and 10 s (the attribution)
  EXPECT_EQ(Sent("conversion_data"), 1);
  EXPECT_NE(Last().json.find("tryCount\\\":1"), std::string::npos) << Last().json;
  // The report is sent before the new attribution is applied: it goes with the one in use so far.
  EXPECT_NE(Last().json.find("\"source\":\"\","), std::string::npos) << Last().json;
  Frames(2);
  EXPECT_EQ(Orvale::source, "Spring Network");
  EXPECT_NE(ReadFile("OrvaleSettings.json").find("\"source\":\"Spring Network\""), std::string::npos);
  // An event sent now carries the new identity.
  Orvale::SendEvent("probe", "");
  EXPECT_NE(Last().json.find("\"source\":\"Spring Network\""), std::string::npos);
  const int polls = OrvaleAdjust::polls;
  Frames(60 * 30);
  EXPECT_EQ(OrvaleAdjust::polls, polls) << "the check after the one that read it ends the polling";
}

TEST_F(Attribution, AnAttributionReportedInAnEarlierRunSendsNothing) {
  Configure("Organic");
  Orvale::orvaleSavePath = dir / "OrvaleSettings.json";
  std::ofstream(dir / "OrvaleSettings.json") << "{\"source\":\"Organic\"}";
  StartLayer();
  Frames(60 * 11);
  EXPECT_EQ(Sent("conversion_data"), 0);
}

// A tester's attribution file nested far too deep is refused before it is parsed, in one warning.
TEST_F(Attribution, AFileNestedTooDeepIsRefusedAndTheInstallCountsAsOrganic) {
  Configure("");
  std::ofstream(dir / "attribution.json") << "{\"adid\": " << std::string(50000, '[') << std::string(50000, ']')
                                          << ", \"network\": \"Spring Network\"}";
  StartLayer();
  Frames(1);
  ASSERT_TRUE(AttributionSdk::Started());
  EXPECT_TRUE(log.Contains("attribution.json is not a JSON object; the install counts as organic.", LogLevel::Warning));
  Frames(60 * 11);
  EXPECT_EQ(Orvale::source, "Organic");
}

TEST_F(Attribution, WithoutAnAppTokenTheServiceNeverStarts) {
  StartLayer();
  Frames(60 * 12);
  EXPECT_FALSE(AttributionSdk::Started());
  EXPECT_EQ(Sent("attribution_start") + Sent("conversion_data"), 0);
}

TEST_F(Attribution, TheLevelEndEventNeedsItsLevelAndToken) {
  Configure("");
  OrvaleRemoteConfig::gameSettings.adjust_level_end = 7;
  StartLayer();
  Frames(1);
  Orvale::LevelComplete(7, "");
  EXPECT_TRUE(AttributionSdk::TrackedEvents().empty()) << "no token";
  OrvaleRemoteConfig::gameSettings.adjust_level_end_token = "lvl7";
  Orvale::LevelComplete(6, "");
  EXPECT_TRUE(AttributionSdk::TrackedEvents().empty()) << "another level";
  Orvale::LevelComplete(7, "");
  ASSERT_EQ(AttributionSdk::TrackedEvents().size(), 1u);
  EXPECT_EQ(AttributionSdk::TrackedEvents()[0].partnerParameters[0].second, "7");
}

}  // namespace
