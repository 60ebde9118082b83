// The publisher's settings-file reader on arbitrary bytes: it must never crash, and a record it
// accepts must write out and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publisher/OrvaleSavedSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto record = OrvaleSavedSettings::FromJson(text, &error);
  if (!record) return 0;
  const std::string written = record->ToJson();
  auto again = OrvaleSavedSettings::FromJson(written);
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}
