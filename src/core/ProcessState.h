#pragma once
// The core's process-wide state (the game manager's switches and level, the publisher layer's state,
// the loader and persistent-object singletons, the save identifiers), put back as a fresh process
// has it: a new game session, or a test, starts from there.
namespace ProcessState {
void Reset();
}
