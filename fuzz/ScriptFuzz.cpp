// `pumped run` scripts: the bounded read and the check of every step. A script is refused with a
// message or read into steps whose numbers are all in range; nothing else may come out of it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptRunner::Step> steps;
  if (!ScriptRunner::ParseText(text, steps).empty()) return 0;
  for (const ScriptRunner::Step& s : steps)
    if (!std::isfinite(s.seconds) || s.seconds < 0 || s.seconds > 7 * 24 * 3600 || s.action.empty()) std::abort();
  return 0;
}
