// The whole game against the backend stand-in on 127.0.0.1, once per fault: the game scene comes
// in, the events reach the event file (and the intake when it answers), and the token is nowhere
// in the data folder, the log or the events.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "backend/PublisherBackend.h"
#include "platform/bridge/EventUploader.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvalePlatformManager.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "support/TempDir.h"

namespace {

const std::string kToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJnYW1lIjoicHVtcGVkLXRlc3QiLCJzY29wZSI6ImV2ZW50cyJ9.dGVzdC1zaWduYXR1cmU";

struct Outcome {
  bool gameScene = false;
  bool initialized = false;
  int eventLines = 0;
  size_t intakeEvents = 0;
  std::vector<std::string> leaks;  // where the token showed up
};

Outcome PlayAgainst(const std::vector<std::string>& faults) {
  TempDir dir;
  std::vector<std::string> logLines;
  std::mutex logMutex;  // the backend logs from its own threads
  auto keep = [&](const std::string& t) {
    std::lock_guard lock(logMutex);
    logLines.push_back(t);
  };
  Log::SetConsoleOff();
  auto sub = Log::OnMessage.Subscribe([&](LogLevel, const std::string& t) { keep(t); });

  PublisherBackend backend;
  BackendOptions o;
  o.token = kToken;
  o.log = keep;
  for (const auto& f : faults) o.faults.push_back(BackendFault::Parse(f).value());
  EXPECT_TRUE(backend.Start(o));
  {
    std::ofstream settings(dir / "publisher-settings.json");
    settings << "{\"token\":\"" << kToken << "\",\"gameId\":\"a3f19c0d7be24e6d8c15f0a9b7d2e4c6\",\"backendUrl\":\""
             << backend.Url() << "\"}";
  }
  chmod((dir / "publisher-settings.json").c_str(), 0600);

  Outcome run;
  {
    GameSession session(dir.Path(), "", GameSession::Audio::Unmixed, GameSession::Network::On);
    session.Start();
    Engine& engine = session.GetEngine();
    // The configuration request is answered over the network; its answer is waited for, bounded.
    for (int i = 0; i < 600 && !session.InGameScene(); ++i) {
      if (!OrvaleRemoteConfig::initialized && Http::Current()->InFlight() > 0) Http::Current()->AwaitAnswer(0.05);
      engine.Step(1 / 60.f);
    }
    run.gameScene = session.InGameScene();
    run.initialized = Orvale::initialized;
    // Six seconds of play: the first batch is due after five; answers are waited for, bounded.
    for (int i = 0; i < 400; ++i) engine.Step(1 / 60.f);
    for (int i = 0; i < 200 && OrvaleJava::Uploader() && OrvaleJava::Uploader()->InFlight(); ++i) {
      Http::Current()->AwaitAnswer(0.05);
      engine.Step(1 / 60.f);
    }
  }
  backend.Stop();
  run.intakeEvents = backend.ReceivedEvents().size();
  {
    std::ifstream events(dir / "events.jsonl");
    for (std::string l; std::getline(events, l);) ++run.eventLines;
  }
  for (auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!e.is_regular_file() || e.path().filename() == "publisher-settings.json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    if (content.find(kToken) != std::string::npos) run.leaks.push_back(e.path().filename().string());
  }
  for (auto& l : logLines)
    if (l.find(kToken) != std::string::npos) run.leaks.push_back("log: " + l);
  for (auto& e : OrvalePlatformManager::lastEvents)
    if (e.json.find(kToken) != std::string::npos) run.leaks.push_back("event " + e.name);
  return run;
}

TEST(PublisherAgainstBackend, TheGameComesInAndEventsFlowWhateverTheBackendDoes) {
  struct Case {
    std::vector<std::string> faults;
    bool intakeTakesEvents;
  } cases[] = {
      {{}, true},
      {{"404"}, false},
      {{"500"}, false},
      {{"garbage"}, false},  // a 200 whose body is not the intake's receipt is a failure
      {{"oversized"}, false},
      {{"delay=2000"}, true},  // late, but within the intake's time-out
      {{"refuse"}, false},
      {{"reset"}, false},
  };
  for (const auto& c : cases) {
    const std::string name = c.faults.empty() ? "none" : c.faults[0];
    const Outcome run = PlayAgainst(c.faults);
    EXPECT_TRUE(run.gameScene) << name;
    EXPECT_TRUE(run.initialized) << name;
    EXPECT_GE(run.eventLines, 1) << name << ": app_start is in the event file";
    if (c.intakeTakesEvents)
      EXPECT_GE(run.intakeEvents, 1u) << name;
    else
      EXPECT_EQ(run.intakeEvents, 0u) << name;
    EXPECT_TRUE(run.leaks.empty()) << name << ": the token leaked into " << run.leaks.front();
  }
}

TEST(BackendHelp, ListsEveryFaultTheStandInKnows) {
  const std::string usage = CommandLine::Usage();
  const auto faults = usage.substr(usage.find("--fault"));
  for (const char* kind : {"404", "500", "garbage", "oversized", "delay=MS", "refuse", "reset", "redirect"}) {
    EXPECT_TRUE(BackendFault::Parse(std::string(kind) == "delay=MS" ? "delay=5" : kind)) << kind;
    EXPECT_NE(faults.find(kind), std::string::npos) << kind << " is not in --help";
  }
}

}  // namespace
