/*
 * Runs the step through one of two builds: under Emscripten the browser's main loop calls it and
 * flagged file changes are synced afterwards; elsewhere a plain loop calls it and sleeps.
 */
#include "platform/core/FrameLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <atomic>

namespace {
std::function<bool()>& PageStep() {
  static std::function<bool()> step;
  return step;
}

std::atomic<bool>& Changed() {
  static std::atomic<bool> changed{false};
  return changed;
}

// After a frame that changed files, the page writes them to its storage (page-pre.js).
void SyncIfChanged() {
  if (Changed().exchange(false)) MAIN_THREAD_ASYNC_EM_ASM({ if (Module['pumpedSync']) Module['pumpedSync'](); });
}
}  // namespace

bool FrameLoop::StepsFromThePage() { return true; }

void FrameLoop::FilesChanged() { Changed() = true; }

void FrameLoop::Run(std::function<bool()> step, std::function<double()>) {
  // Kept in a static because the main loop takes a plain function pointer, so the lambda cannot
  // capture.
  PageStep() = std::move(step);
  emscripten_set_main_loop(
      [] {
        const bool more = PageStep()();
        // Runs even after the final step, so its changes are synced too.
        SyncIfChanged();
        if (!more) emscripten_cancel_main_loop();
      },
      0, 0);
}

#else
#include <chrono>
#include <thread>

bool FrameLoop::StepsFromThePage() { return false; }

void FrameLoop::FilesChanged() {}

void FrameLoop::Run(std::function<bool()> step, std::function<double()> secondsToWait) {
  // An empty secondsToWait, or a result of zero or less, means no sleep.
  while (step())
    if (const double wait = secondsToWait ? secondsToWait() : 0; wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
#endif
