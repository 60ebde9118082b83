// pumped sim: the autopilot plays headless for a number of minutes of game time and says how the
// gym did.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "content/GameScenes.h"
#include "content/LevelFile.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "customers/AiController.h"
#include "customers/EnvironmentType.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/InteractiveObjectEnum.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts what happened by watching the customers' states and the machines' broken flags change.
// The lists of customers and machines are looked up once a second (pools only grow).
struct Tally {
  int customersServed = 0, trainingsCompleted = 0, showersTaken = 0, repairs = 0;
  int64_t coinsCollected = 0;
  std::map<const AiController*, AiControllerStates> states;
  std::map<const InteractiveEnvironment*, bool> broken;
  std::vector<Ref<AiController>> customers;
  std::vector<Ref<InteractiveEnvironment>> machines;
  Ref<SaveProgression> wallet;
  int32_t lastMoney = 0;
  int frames = 0;

  void Watch(Engine& engine) {
    if (frames++ % 60 == 0) {
      customers.clear();
      for (AiController* c : engine.FindObjectsOfType<AiController>(true)) customers.emplace_back(c);
      machines.clear();
      for (InteractiveEnvironment* e : engine.FindObjectsOfType<InteractiveEnvironment>(true)) machines.emplace_back(e);
      if (!wallet) wallet = engine.FindObjectOfType<SaveProgression>();
    }
    for (auto& ref : customers) {
      AiController* c = ref.Get();
      if (!c) continue;
      const AiControllerStates now = c->ReturnState();
      auto it = states.find(c);
      const AiControllerStates before = it == states.end() ? AiControllerStates::EnterGym : it->second;
      if (before == AiControllerStates::EnterGym && now == AiControllerStates::StartActivitie) ++customersServed;
      if (before == AiControllerStates::LoopActivitie && now == AiControllerStates::EndActivitie) {
        const InteractiveEnvironment* e = c->ReturnInteractiveActivitie();
        if (e && e->ReturnObjectTypeName() == InteractiveObjectEnum::Shower)
          ++showersTaken;
        else
          ++trainingsCompleted;
      }
      states[c] = now;
    }
    for (auto& ref : machines) {
      InteractiveEnvironment* e = ref.Get();
      if (!e) continue;
      const bool now = e->IsItemUnusuable();
      if (broken[e] && !now) ++repairs;
      broken[e] = now;
    }
    if (wallet) {
      const int32_t money = wallet->ReturnMoney();
      if (money > lastMoney) coinsCollected += money - lastMoney;
      lastMoney = money;
    }
  }
};

void ProgressBar(double done, double total) {
  const int width = 40;
  const int filled = static_cast<int>(width * done / total);
  std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", width - filled, "",
               static_cast<int>(100 * done / total));
  std::fflush(stderr);
}

}  // namespace

int Commands::Sim(const CommandLine& cl) {
  const uint64_t seed = cl.seed.value_or(1);
  Random::Seed(seed);
  std::string level = cl.level.empty() ? GameScenes::DefaultLevelFile() : cl.level;
  try {
    GameScenes::CheckLevelFile(level);
  } catch (const LevelError& e) {
    std::cerr << "pumped sim: the level is refused: " << e.what() << '\n';
    return 2;
  }
  Log::SetConsoleThreshold(LogLevel::Error);
  // A sim plays a fresh gym: its own data folder unless one is named.
  std::string dataDir = cl.dataDir;
  std::string scratch;
  if (dataDir.empty()) {
    char pattern[] = "/tmp/pumped-sim-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    scratch = dataDir = pattern;
  }
  const bool bar = !cl.json && isatty(STDERR_FILENO);
  Tally tally;
  double wallSeconds = 0;
  int32_t money = 0, levelReached = 1;
  {
    GameSession session(dataDir, level, GameSession::Audio::Unmixed);
    Engine& engine = session.GetEngine();
    session.Start();
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(kFrame);
    AutopilotJobs::RegisterAll();
    Autopilot pilot(engine);
    const double total = cl.minutes * 60;
    const double start = Time::GameTime();
    const auto wallStart = std::chrono::steady_clock::now();
    int frame = 0;
    while (Time::GameTime() - start < total) {
      pilot.Frame(kFrame);
      engine.Step(kFrame);
      tally.Watch(engine);
      if (bar && ++frame % 600 == 0) ProgressBar(Time::GameTime() - start, total);
    }
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (bar) {
      ProgressBar(total, total);
      std::fputc('\n', stderr);
    }
    if (auto* wallet = engine.FindObjectOfType<SaveProgression>()) money = wallet->ReturnMoney();
    levelReached = GameManager::m_HowMuchObjectUnlocked;
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);

  Json summary = Json::object();
  summary["seed"] = seed;
  summary["minutes"] = cl.minutes;
  summary["level"] = levelReached;
  summary["money"] = money;
  summary["customersServed"] = tally.customersServed;
  summary["trainingsCompleted"] = tally.trainingsCompleted;
  summary["showersTaken"] = tally.showersTaken;
  summary["coinsCollected"] = tally.coinsCollected;
  summary["repairs"] = tally.repairs;
  summary["simSecondsPerWallSecond"] = wallSeconds > 0 ? cl.minutes * 60 / wallSeconds : 0.0;
  if (cl.json) {
    std::cout << summary.dump() << '\n';
  } else {
    for (auto& [key, value] : summary.items()) std::cout << key << ": " << value.dump() << '\n';
  }
  return 0;
}
