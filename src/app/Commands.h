#pragma once
// The subcommands of `pumped`. Each returns the process exit code.
#include "app/CommandLine.h"

namespace Commands {
int Play(const CommandLine& cl);
int Save(const CommandLine& cl);
int Run(const CommandLine& cl);
int Sim(const CommandLine& cl);
int WavInfo(const CommandLine& cl);
int Config(const CommandLine& cl);
int Backend(const CommandLine& cl);
}  // namespace Commands
