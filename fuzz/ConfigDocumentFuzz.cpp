// libFuzzer target: any bytes as a configuration document for the reader, its check of every
// member and the localisation table built from it. It must return without crashing or hanging; a
// document is either accepted whole or refused with at least one reason, and an accepted one can be
// described and its texts looked up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleLocalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Log::SetConsoleOff();
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const OrvaleConfigReading reading = OrvaleConfigReader::Read(text);
  if (reading.Accepted() == !reading.refusals.empty()) __builtin_trap();  // accepted whole, or refused with a reason
  if (!reading.Accepted()) return 0;
  if (OrvaleConfigReader::Describe(*reading.document).empty()) __builtin_trap();
  if (reading.document->localization) {
    OrvaleLocalization::Setup(*reading.document->localization);
    for (const LocalizationData& row : *reading.document->localization)
      (void)OrvaleLocalization::GetLocalizedText(row.code, "{1}{2}", "", "\\n");
  }
  return 0;
}
