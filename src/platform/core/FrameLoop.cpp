#include "platform/core/FrameLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <memory>

namespace {
std::function<bool()>& PageStep() {
  static std::function<bool()> step;
  return step;
}
}  // namespace

bool FrameLoop::StepsFromThePage() { return true; }

void FrameLoop::Run(std::function<bool()> step, std::function<double()>) {
  PageStep() = std::move(step);
  emscripten_set_main_loop(
      [] {
        if (!PageStep()()) emscripten_cancel_main_loop();
      },
      0, 0);
}

#else
#include <chrono>
#include <thread>

bool FrameLoop::StepsFromThePage() { return false; }

void FrameLoop::Run(std::function<bool()> step, std::function<double()> secondsToWait) {
  while (step())
    if (const double wait = secondsToWait ? secondsToWait() : 0; wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
#endif
