#pragma once
// A fresh engine with one empty scene loaded, a fixed frame time, and the log captured.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

class LogCapture {
 public:
  LogCapture() {
    Log::SetConsoleOff();
    m_Sub = Log::OnMessage.Subscribe([this](LogLevel level, const std::string& text) {
      lines.push_back({level, text});
    });
  }
  struct Line {
    LogLevel level;
    std::string text;
  };
  bool Contains(const std::string& part, LogLevel level) const {
    for (auto& l : lines)
      if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  int Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines) n += l.level == level;
    return n;
  }
  std::vector<Line> lines;

 private:
  Subscription m_Sub;
};

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  EngineFixture() {
    Time::Reset();
    engine.RegisterScene("Test", [](Scene&) {});
    scene = &engine.LoadSceneNow("Test");
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  void Seconds(double s, float dt = kFrame) {
    // The frame time is a float a hair above 1/60: allow for it so 0.125 s is 8 frames, not 7.
    const int n = static_cast<int>(std::lround(s / static_cast<double>(dt) + 1e-3));
    Frames(n, dt);
  }
  // A placed object in the test scene.
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = scene->CreateObject(name, parent);
    engine.Place(o);
    return o;
  }

  LogCapture log;
  Engine engine;
  Scene* scene = nullptr;
};
