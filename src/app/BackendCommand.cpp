// pumped backend: the stand-in of the maker's backend, until Ctrl-C.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/Commands.h"
#include "backend/PublisherBackend.h"

int Commands::Backend(const CommandLine& cl) {
  BackendOptions options;
  options.port = cl.port;
  options.configsDir = cl.configsDir;
  if (const char* token = std::getenv("PUMPED_PUBLISHER_TOKEN")) options.token = token;
  for (const auto& text : cl.faults) {
    auto fault = BackendFault::Parse(text);
    if (!fault) {
      std::cerr << "pumped backend: unknown fault \"" << text << "\"\n";
      return 2;
    }
    options.faults.push_back(*fault);
  }
  // Ctrl-C and SIGTERM are taken by this thread alone, so the server threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  PublisherBackend backend;
  std::string error;
  if (!backend.Start(options, &error)) {
    std::cerr << "pumped backend: " << error << '\n';
    return 1;
  }
  std::cout << backend.Url() << std::endl;
  int signal = 0;
  sigwait(&stopSignals, &signal);
  backend.Stop();
  const auto counts = backend.GetCounts();
  std::cerr << "backend: " << counts.requests << " requests, " << counts.events << " events taken, "
            << counts.duplicates << " duplicates dropped\n";
  return 0;
}
