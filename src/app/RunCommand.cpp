#include <iostream>

#include "app/Commands.h"
#include "app/ScriptRunner.h"
#include "content/GameScenes.h"
#include "content/LevelFile.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"

int Commands::Run(const CommandLine& cl) {
  if (cl.args.size() != 1) {
    std::cerr << "pumped run: name one script: `pumped run SCRIPT.json [--level FILE]`.\n";
    return 2;
  }
  if (!cl.publisherBackend.empty()) {
    // A scripted run keeps the network off so that its dumps come out the same every time; a
    // backend named here would be ignored, so it is refused rather than taken silently.
    std::cerr << "pumped run: --publisher-backend is not for scripted runs (they keep the network off); "
                 "use it with play.\n";
    return 2;
  }
  const std::string& file = cl.args[0];
  auto text = DataPaths::ReadTextFile(file);
  if (!text) {
    std::cerr << "pumped run: " << file << ": the script cannot be read: " << DataPaths::WhyUnreadable(file) << ".\n";
    return 2;
  }
  std::vector<ScriptRunner::Step> steps;
  if (std::string error = ScriptRunner::ParseText(*text, steps); !error.empty()) {
    std::cerr << "pumped run: " << file << ": " << error << '\n';
    return 2;
  }
  if (std::string adsError; AdNetworkSettings::FromEnvironment(adsError), !adsError.empty()) {
    std::cerr << "pumped run: " << adsError << '\n';
    return 2;
  }
  if (!cl.level.empty()) {
    try {
      GameScenes::CheckLevelFile(cl.level);
    } catch (const LevelError& e) {
      std::cerr << "pumped run: the level is refused: " << e.what() << '\n';
      return 2;
    }
  }
  // Dumps go to standard output, one JSON object per line; the log goes to standard error.
  Log::SetConsoleThreshold(LogLevel::Warning);
  ScriptRunner runner(DataPaths::PersistentDataPath(), cl.level, std::cout);
  return runner.Run(steps);
}
