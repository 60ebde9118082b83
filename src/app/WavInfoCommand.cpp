#include <iostream>

#include "app/Commands.h"
#include "audio/WavInfoCommand.h"

int Commands::WavInfo(const CommandLine& cl) {
  if (cl.args.empty()) {
    std::cerr << "pumped wavinfo: name at least one wave file.\n";
    return 2;
  }
  return WavInfoMain(cl.args, std::cout, std::cerr);
}
