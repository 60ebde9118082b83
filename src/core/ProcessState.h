#pragma once
// ProcessState: every piece of the game's process-wide state (the game manager's switches and level,
// the publisher layer's state, the singletons, the save identifiers, the stand-ins of tools and
// tests), put back as a fresh process has it. A new game session (and so a scripted restart) and a
// test start from there.
//
// The core resets its own state and the publisher's. A folder above the core registers the state it
// owns with a Resetter at namespace scope in the .cpp that owns it (economy/ObjectPooler.cpp, ...),
// so that one Reset reaches every folder that is linked in.
#include <functional>

namespace ProcessState {
void Reset();

void Register(const char* what, std::function<void()> reset);
struct Resetter {
  Resetter(const char* what, std::function<void()> reset) { Register(what, std::move(reset)); }
};
}  // namespace ProcessState
