// pumped config check FILE: the designer's check of a configuration document. It says what of the
// document would apply and what the game would refuse, without running the game.
#include <iostream>

#include "app/Commands.h"
#include "platform/data/DataPaths.h"
#include "publisher/OrvaleConfigReader.h"

int Commands::Config(const CommandLine& cl) {
  if (cl.args.size() != 2 || cl.args[0] != "check") {
    std::cerr << "pumped config: use `pumped config check FILE`.\n";
    return 2;
  }
  const std::string& file = cl.args[1];
  const auto text = DataPaths::ReadTextFile(file);
  if (!text) {
    std::cerr << "pumped config: " << file << " cannot be read: " << DataPaths::WhyUnreadable(file) << ".\n";
    return 1;
  }
  const OrvaleConfigReading reading = OrvaleConfigReader::Read(*text);
  if (reading.Accepted()) {
    std::cout << file << ": the game would apply it\n";
    for (const std::string& line : OrvaleConfigReader::Describe(*reading.document)) std::cout << "  " << line << '\n';
  } else {
    std::cout << file << ": refused; none of it would apply, the values in use would stay\n";
    for (const std::string& line : reading.refusals) std::cout << "  refused: " << line << '\n';
  }
  for (const std::string& line : reading.ignored) std::cout << "  ignored: " << line << '\n';
  return reading.Accepted() ? 0 : 2;
}
