// The backend stand-in's reading of a POST to its event intake, on arbitrary bytes: it must never
// crash, refuse in one line what it does not take, and write each element it takes as JSON that
// reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/IntakeBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const IntakeBody read = IntakeBody::Read(body, 1 << 20);
  if (!read.error.empty()) {
    if (!read.elements.empty() || read.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const auto& e : read.elements) {
    const auto again = nlohmann::ordered_json::parse(e.text, nullptr, false);
    if (again.is_discarded() || again.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) != e.text)
      std::abort();
  }
  return 0;
}
