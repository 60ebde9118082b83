// pumped: the gym-management game and its tools.
#include <iostream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/data/DataPaths.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"

// Returns 2 when the command line cannot be parsed, 0 after help or version, and otherwise
// whatever the chosen command returns. Help wins if both it and version are given.
int main(int argc, char** argv) {
  CommandLine cl;
  if (auto error = CommandLine::Parse(argc, argv, cl)) {
    std::cerr << CommandLine::OneLine(*error) << '\n';
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (cl.version) {
    std::cout << "pumped " << Application::version << '\n';
    return 0;
  }
  // These process-wide settings are made before the dispatch below, so the command starts with
  // them already in force.
  if (!cl.dataDir.empty()) DataPaths::SetPersistentDataPath(cl.dataDir);
  // Tests whether a seed was given, not its value, so a seed of 0 is applied too.
  if (cl.seed) Random::Seed(*cl.seed);
  if (!cl.language.empty())
    OrvaleLocalization::SetDeviceLocale(OrvaleLanguageNames::LocaleCode(*OrvaleLanguageNames::Parse(cl.language)));

  if (cl.command == "save") return Commands::Save(cl);
  if (cl.command == "run") return Commands::Run(cl);
  if (cl.command == "sim") return Commands::Sim(cl);
  if (cl.command == "wavinfo") return Commands::WavInfo(cl);
  if (cl.command == "config") return Commands::Config(cl);
  if (cl.command == "backend") return Commands::Backend(cl);
  return Commands::Play(cl);  // an unknown command was refused by the parser
}
