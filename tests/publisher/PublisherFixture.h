#pragma once
// A fresh publisher layer on an engine with one empty scene: a data folder of its own, a fake
// network whose answers the test chooses, the preference store in memory, the log captured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/bridge/OrvaleJava.h"
#include "platform/data/DataPaths.h"
#include "platform/data/PreferenceStore.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvalePlatformManager.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

class PublisherFixture : public EngineFixture {
 protected:
  PublisherFixture() {
    Orvale::ResetForNewProcess();
    OrvaleRemoteConfig::ResetForNewProcess();
    DataPaths::SetPersistentDataPath(dir.Path());
    // No built-in configuration copy: a test sets the records it starts with itself.
    setenv("PUMPED_CONFIG_DIR", noBuiltInCopy.Path().c_str(), 1);
    PreferenceStore::SetCurrent(&store);
    auto transport = std::make_unique<FakeTransport>([this](const HttpRequest& r) { return Answer(r); });
    fake = transport.get();
    http = std::make_unique<Http>(engine, std::move(transport));
  }
  ~PublisherFixture() override {
    unsetenv("PUMPED_CONFIG_DIR");
    Orvale::ResetForNewProcess();
    OrvaleRemoteConfig::ResetForNewProcess();
    PreferenceStore::SetCurrent(nullptr);
  }

  // What the fake backend answers; by default the network is down.
  virtual HttpResponse Answer(const HttpRequest& r) {
    if (backendUp) {
      HttpResponse ok;
      ok.status = 200;
      ok.body = infoBody;
      return ok;
    }
    HttpResponse down;
    down.networkError = true;
    down.error = "refused";
    return down;
  }

  // Starts the layer as a launch does and steps until it is initialised (bounded).
  void StartLayer(int maxFrames = 600) {
    OrvaleConfig::init();
    for (int i = 0; i < maxFrames && !Orvale::initialized; ++i) Frames(1);
  }

  // The file as it is once the publisher's file writer has written what it was handed.
  std::string ReadFile(const std::string& name) const {
    Orvale::FlushFiles();
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> EventLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile("events.jsonl"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  int Sent(const std::string& name) const {
    auto it = OrvalePlatformManager::sentByName.find(name);
    return it == OrvalePlatformManager::sentByName.end() ? 0 : it->second;
  }
  const OrvalePlatformManager::SentEvent& Last() const { return OrvalePlatformManager::lastEvents.back(); }
  // The latest event of that name among the last few (the ad layer's events come in between).
  OrvalePlatformManager::SentEvent LastOf(const std::string& name) const {
    for (auto it = OrvalePlatformManager::lastEvents.rbegin(); it != OrvalePlatformManager::lastEvents.rend(); ++it)
      if (it->name == name) return *it;
    return {};
  }

  TempDir dir, noBuiltInCopy;
  LogCapture log;
  PreferenceStore store;
  FakeTransport* fake = nullptr;
  std::unique_ptr<Http> http;
  bool backendUp = false;
  std::string infoBody = "{\"ts_int\":1700000000}";
};
