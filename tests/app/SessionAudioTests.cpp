// The sound of a run that is never mixed (the autopilot's long sims): nothing of it may pile up.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/GameSession.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Minutes of play send far more commands than the mixer's queue holds; each frame's commands are
// taken and what they released is let go, so the waiting lists stay as short after the fourth minute
// as after the first.
TEST(SessionAudio, AnUnmixedRunKeepsTheAudioEnginesWaitingListsFlat) {
  LogCapture quiet;
  TempDir dir;
  Random::Seed(3);
  GameSession session(dir.Path(), "", GameSession::Audio::Unmixed);
  Engine& engine = session.GetEngine();
  session.Start();
  AutopilotJobs::RegisterAll();
  Autopilot pilot(engine);
  AudioEngine* audio = AudioEngine::Instance();
  ASSERT_NE(audio, nullptr);
  size_t mostBacklog = 0, mostRetired = 0;
  for (int frame = 1; frame <= 60 * 60 * 4; ++frame) {
    pilot.Frame(kFrame);
    engine.Step(kFrame);
    mostBacklog = std::max(mostBacklog, audio->BacklogSize());
    mostRetired = std::max(mostRetired, audio->RetiredCount());
  }
  EXPECT_EQ(mostBacklog, 0u) << "commands waited for a queue nobody empties";
  EXPECT_LE(mostRetired, 16u) << "released clips were kept for the whole run";
}

}  // namespace
