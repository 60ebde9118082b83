// The commands of the desktop build that a browser cannot run: a sweep starts one process per
// seed, and the backend stand-in listens on a port.
#include <iostream>

#include "app/Commands.h"

int Commands::Sweep(const CommandLine&) {
  std::cerr << "pumped: sweep runs one process per seed, which the browser build cannot; run it on the desktop build\n";
  return 2;
}

int Commands::Backend(const CommandLine&) {
  std::cerr << "pumped: the backend stand-in listens on a port, which the browser build cannot; run it on the desktop build\n";
  return 2;
}
