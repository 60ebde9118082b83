// Consent with its popup, the server-time query beside the frame loop, offline-time accounting and
// the exception reporter.
#include <stdexcept>

#include "platform/ui/Widgets.h"
#include "publisher/GdprManager.h"
#include "publisher/GdprPopup.h"
#include "publisher/OrvaleAds.h"
#include "publisher/OrvaleDebug.h"
#include "publisher/OrvaleServerManager.h"
#include "publisher/PublisherFixture.h"

namespace {

class Consent : public PublisherFixture {};

TEST_F(Consent, ThePopupHoldsTheStartUpUntilTheAcceptButtonIsPressed) {
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  StartLayer(120);
  EXPECT_FALSE(Orvale::initialized);
  EXPECT_EQ(Orvale::state, Orvale::State::WaitingForConsent);
  ASSERT_NE(GdprPopup::instance, nullptr);
  EXPECT_TRUE(GdprPopup::instance->IsShowing());
  GdprPopup::instance->AcceptButton()->Press();
  Frames(3);
  EXPECT_TRUE(Orvale::initialized);
  EXPECT_FALSE(GdprPopup::instance->IsShowing());
  EXPECT_EQ(store.GetString("GDPRConsent"), "1");
  EXPECT_TRUE(OrvaleAds::sdkConsentGiven);
}

TEST_F(Consent, StoredConsentSkipsThePopup) {
  store.SetString("GDPRConsent", "1");
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  StartLayer();
  EXPECT_TRUE(Orvale::initialized);
  ASSERT_NE(GdprPopup::instance, nullptr);
  EXPECT_FALSE(GdprPopup::instance->IsShowing());
}

TEST_F(Consent, WithTestAdvertisementsTheLayerStartsWithoutAsking) {
  OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled = true;
  OrvaleRemoteConfig::adsConfig.test_ads = true;
  StartLayer();
  EXPECT_TRUE(Orvale::initialized);
  EXPECT_EQ(GdprPopup::instance, nullptr);
}

class ServerTime : public PublisherFixture {
 protected:
  ServerTime() { OrvaleConfig::backendOverride = "http://127.0.0.1:9"; }
  ~ServerTime() override { OrvaleConfig::backendOverride.clear(); }
  int InfoRequests() const {
    int n = 0;
    for (auto& r : fake->Requests()) n += r.url.find("/mobile/info") != std::string::npos;
    return n;
  }
};

TEST_F(ServerTime, AnswersComeFromTheQueryBesideTheFrameAndOnlyOneRunsAtATime) {
  backendUp = true;
  StartLayer();
  EXPECT_EQ(Orvale::GetServerTime(), -1) << "nothing answered yet";
  EXPECT_EQ(Orvale::GetServerTime(), -1);
  EXPECT_EQ(InfoRequests(), 1) << "one query in flight";
  Frames(1);
  EXPECT_EQ(Orvale::GetServerTime(), 1700000000);
  EXPECT_EQ(fake->Requests().back().headers.at(0).first, "Authorization");
}

TEST_F(ServerTime, BadAnswersAreNoAnswer) {
  backendUp = true;
  StartLayer();
  // The last one answers with a value nested 50,000 deep beside the time: no answer, no crash.
  const std::string deep = "{\"ts_int\":7,\"x\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
  for (const std::string& body : {std::string(""), std::string("garbage"), std::string("[1]"), std::string("{\"ts\":5}"),
                                  std::string("{\"ts_int\":\"5\"}"), std::string("{\"ts_int\":99999999999}"), deep}) {
    infoBody = body;
    OrvaleServerManager::GetServerTime();
    Frames(1);
    EXPECT_EQ(OrvaleServerManager::GetServerTime(), -1) << body.substr(0, 40);
    Frames(1);
  }
  infoBody = "{\"ts_int\":42}";
  OrvaleServerManager::GetServerTime();
  Frames(1);
  EXPECT_EQ(OrvaleServerManager::GetServerTime(), 42);
}

TEST_F(ServerTime, OfflineStretchesAreAddedInPiecesAndReportedWhenTheBackendAnswers) {
  OrvaleRemoteConfig::gameInternalSettings.offline_time_enabled = true;
  StartLayer();
  Frames(60 * 25);  // down: pieces of at least 10 s are added
  const float offline = Orvale::orvaleSavedSettings.offlineTime;
  EXPECT_GE(offline, 10.0f);
  EXPECT_EQ(Sent("offline_time"), 0);
  backendUp = true;
  Frames(60 * 3);
  EXPECT_EQ(Sent("offline_time"), 1);
  EXPECT_EQ(Orvale::orvaleSavedSettings.offlineTime, 0);
  EXPECT_EQ(Orvale::offStartTime, 0);
  const auto& e = OrvalePlatformManager::lastEvents;
  bool found = false;
  for (auto& ev : e)
    if (ev.name == "offline_time") {
      found = true;
      EXPECT_NE(ev.json.find("\"context\":\"" + std::to_string(static_cast<int>(std::nearbyint(offline))) + "\""),
                std::string::npos)
          << ev.json;
    }
  EXPECT_TRUE(found);
}

class Exceptions : public PublisherFixture {};

TEST_F(Exceptions, AtMostOneReportInFiveSecondsAndNoneInTheFirstFive) {
  StartLayer();
  auto throwInAFrame = [&] {
    SceneObject& o = scene->CreateObject("thrower");
    struct Thrower : Component {
      void OnStart() override { throw std::runtime_error("boom"); }
    };
    o.AddComponent<Thrower>();
    engine.Place(o);
    Frames(1);
  };
  Frames(60);  // about 2 s after launch
  throwInAFrame();
  EXPECT_EQ(Sent("unity_exception"), 0);
  Frames(60 * 4);  // 6 s
  throwInAFrame();
  EXPECT_EQ(Sent("unity_exception"), 1);
  EXPECT_NE(LastOf("unity_exception").json.find("boom"), std::string::npos);
  EXPECT_NE(LastOf("unity_exception").json.find("scene\\\":\\\"Test"), std::string::npos) << LastOf("unity_exception").json;
  Frames(60 * 3);  // 3 s later
  throwInAFrame();
  EXPECT_EQ(Sent("unity_exception"), 1);
  Frames(60 * 3);  // 6 s after the reported one
  throwInAFrame();
  EXPECT_EQ(Sent("unity_exception"), 2);
}

}  // namespace
