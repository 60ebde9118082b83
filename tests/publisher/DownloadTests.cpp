// The configuration download against the backend stand-in on 127.0.0.1: a good document is applied
// and saved; every fault leaves the saved or built-in values in use and the routine finishes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend/PublisherBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/DataPaths.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
const std::string kGame = "0123456789abcdef0123456789abcdef";
const std::string kVersion = "3.1.0";
const std::string kGood = R"({"game_config": {"RatePopUpAtLevel": 12, "VideoRewardMaxPrice": 700}, "version": "3.1-remote"})";

struct Host : Component {};

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() {
    OrvaleRemoteConfig::ResetForNewProcess();
    Orvale::ResetForNewProcess();
    Orvale::appToken = "hdr.download-tests.sig";
    OrvaleGameIdentity::SetGameId(kGame);
    OrvaleGameIdentity::SetApplicationVersion(kVersion);
    DataPaths::SetPersistentDataPath(data.Path());
    setenv("PUMPED_CONFIG_DIR", builtIn.Path().c_str(), 1);
    std::ofstream(builtIn / OrvaleRemoteConfig::ConfigName(kGame, kVersion)) << R"({"game_config": {"RatePopUpAtLevel": 9}})";
    fs::create_directories(configs / kGame);
    OrvaleRemoteConfig::requestTimeoutSeconds = 5;
  }
  ~DownloadTest() override {
    if (backend) backend->Stop();
    unsetenv("PUMPED_CONFIG_DIR");
    OrvaleGameIdentity::SetGameId("");
    OrvaleGameIdentity::SetApplicationVersion("");
    OrvaleGameIdentity::SetBackendUrl("");
    OrvaleRemoteConfig::requestTimeoutSeconds = 5;
    OrvaleRemoteConfig::ResetForNewProcess();
    Orvale::ResetForNewProcess();
  }

  void Serve(const std::string& document, std::vector<std::string> faults = {}) {
    std::ofstream(configs / (kGame + "/" + kVersion + ".json")) << document;
    BackendOptions o;
    o.token = Orvale::AppToken();
    o.configsDir = configs.Path();
    o.log = [](const std::string&) {};
    for (const auto& f : faults) o.faults.push_back(BackendFault::Parse(f).value());
    std::string error;
    backend = std::make_unique<PublisherBackend>();
    ASSERT_TRUE(backend->Start(o, &error)) << error;
    OrvaleGameIdentity::SetBackendUrl(backend->Url());
  }

  // Runs the configuration routine on a component until it says it is done (bounded by the
  // request's own time-out).
  void RunRoutine() {
    Engine engine;
    Http http(engine, std::make_unique<CurlTransport>());
    engine.RegisterScene("T", [](Scene&) {});
    Scene& scene = engine.LoadSceneNow("T");
    SceneObject& o = scene.CreateObject("[Orvale]");
    auto& host = o.AddComponent<Host>();
    engine.Place(o);
    host.StartRoutine(OrvaleRemoteConfig::RemoteConfigRoutine());
    for (int frame = 0; frame < 100 && !OrvaleRemoteConfig::initialized; ++frame) {
      if (http.InFlight() > 0) http.AwaitAnswer(OrvaleRemoteConfig::requestTimeoutSeconds + 5);
      engine.Step(1.0f / 60);
    }
    EXPECT_TRUE(OrvaleRemoteConfig::initialized);
    Orvale::FlushFiles();  // the saved copy is written beside the frame loop
  }
  std::string Saved() const {
    std::ifstream in(data / OrvaleRemoteConfig::ConfigName(kGame, kVersion), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(none)";
  }

  LogCapture log;
  TempDir data, builtIn, configs;
  std::unique_ptr<PublisherBackend> backend;
};
}  // namespace

TEST_F(DownloadTest, AGoodDocumentIsAppliedAndTheValuesInUseAreSaved) {
  Serve(kGood);
  RunRoutine();
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::Download);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 12);
  EXPECT_EQ(OrvaleRemoteConfig::version, "3.1-remote");
  const OrvaleConfigReading saved = OrvaleConfigReader::Read(Saved());
  ASSERT_TRUE(saved.Accepted()) << Saved();
  EXPECT_EQ(saved.document->game_config->RatePopUpAtLevel, 12);
  EXPECT_EQ(saved.document->game_config->VideoRewardMaxPrice, 700);
  EXPECT_EQ(saved.document->version, "3.1-remote");
  struct stat st {};
  ASSERT_EQ(::stat((data / OrvaleRemoteConfig::ConfigName(kGame, kVersion)).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  backend->Stop();
  const auto requests = backend->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].authorized) << "the bearer token went with the request";
  EXPECT_EQ(requests[0].path.rfind("/mobile/configs/" + kGame + "/" + kVersion, 0), 0u) << requests[0].path;

  // The next run applies the saved copy before it asks, so the values hold with the backend gone.
  OrvaleRemoteConfig::ResetForNewProcess();
  Orvale::ResetForNewProcess();
  OrvaleRemoteConfig::LoadLocalGameConfig(kGame, kVersion);
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::SavedCopy);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 12);
}

TEST_F(DownloadTest, EveryFaultLeavesTheLocalValuesInUseAndSavesNothing) {
  struct Case {
    std::vector<std::string> faults;
    std::string document;
    const char* logged;  // a line the fault leaves in the log, or "" for none
  } cases[] = {
      {{"404"}, kGood, ""},
      {{"500"}, kGood, ""},
      {{"garbage"}, kGood, "Configuration download refused: document: not JSON"},
      {{"oversized"}, kGood, "Error: "},
      {{"delay=3000"}, kGood, "Error: "},
      {{"refuse"}, kGood, "Error: "},
      {{}, R"({"game_config": {"RatePopUpAtLevel": 12, "VideoRewardMaxPrice": "much"}})",
       "Configuration download refused: game_config.VideoRewardMaxPrice"},
  };
  for (const Case& c : cases) {
    OrvaleRemoteConfig::ResetForNewProcess();
    Orvale::ResetForNewProcess();
    Orvale::appToken = "hdr.download-tests.sig";
    log.lines.clear();
    OrvaleRemoteConfig::requestTimeoutSeconds = 0.5;  // the stall runs past it
    Serve(c.document, c.faults);
    RunRoutine();
    const std::string what = c.faults.empty() ? "a refused document" : c.faults[0];
    EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9) << what << ": the built-in copy stays in use";
    EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::BuiltInCopy) << what;
    EXPECT_EQ(Saved(), "(none)") << what;
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged, LogLevel::Information) || log.Contains(c.logged, LogLevel::Error))
          << what;
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << what << ": silently ignored";
    }
    backend->Stop();
  }
}

TEST_F(DownloadTest, AFaultAfterAGoodDownloadKeepsTheSavedCopysValues) {
  std::ofstream(data / OrvaleRemoteConfig::ConfigName(kGame, kVersion)) << kGood;
  Serve(kGood, {"500"});
  RunRoutine();
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 12);
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::SavedCopy);
  EXPECT_EQ(Saved(), kGood);
}

TEST_F(DownloadTest, WithoutABackendTheRoutineEndsOnTheLocalCopy) {
  RunRoutine();
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9);
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::BuiltInCopy);
}

// A download that carries only some records, then a start without the backend: the next start
// plays on what was in use, the built-in texts and tuning included, not on the code's defaults.
TEST_F(DownloadTest, APartialDownloadThenAStartWithoutTheBackendKeepsEveryTextAndTheBuiltInTuning) {
  std::ofstream(builtIn / OrvaleRemoteConfig::ConfigName(kGame, kVersion))
      << R"({"game_config": {"VideoRewardRequiringDuration": 180, "VideoRewardPriceMultiplaier": 0.5,
                             "VideoRewardMaxPrice": 150},
            "localization": [{"code": "hud.unlocked_object", "en": "Unlocked!"}, {"code": "hud.bag", "en": "Bag"}]})";
  auto expectBuiltInValues = [](const char* when) {
    EXPECT_EQ(OrvaleLocalization::localizationTexts.size(), 2u) << when;
    EXPECT_EQ(OrvaleLocalization::GetLocalizedText("hud.unlocked_object"), "Unlocked!") << when;
    EXPECT_FLOAT_EQ(Orvale::remoteConfig.VideoRewardRequiringDuration, 180) << when;
    EXPECT_FLOAT_EQ(Orvale::remoteConfig.VideoRewardPriceMultiplaier, 0.5f) << when;
    EXPECT_EQ(Orvale::remoteConfig.VideoRewardMaxPrice, 150) << when;
    EXPECT_EQ(OrvaleRemoteConfig::gameSettings.adjust_id, "from-the-download") << when;
  };
  Serve(R"({"game_settings": {"adjust_id": "from-the-download"}})");
  RunRoutine();
  expectBuiltInValues("the run that downloaded");
  backend->Stop();

  OrvaleRemoteConfig::ResetForNewProcess();
  Orvale::ResetForNewProcess();
  OrvaleGameIdentity::SetBackendUrl("");
  RunRoutine();
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::SavedCopy);
  expectBuiltInValues("the next run, without a backend");

  // A saved copy that an earlier build wrote from a partial download still starts over the
  // built-in copy.
  std::ofstream(data / OrvaleRemoteConfig::ConfigName(kGame, kVersion))
      << R"({"game_settings": {"adjust_id": "from-the-download"}})";
  OrvaleRemoteConfig::ResetForNewProcess();
  Orvale::ResetForNewProcess();
  RunRoutine();
  expectBuiltInValues("a partial saved copy");
}
