#pragma once
// The one way outside JSON comes in: a document is measured on its raw text (size, nesting depth,
// number of values) before the parser sees it, so a hostile file can neither exhaust the stack nor
// allocate a huge tree; then it is parsed, optionally refusing an object that names a key twice.
// Every refusal is one line; bytes quoted from the document are escaped, never raw.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/data/Json.h"

struct JsonLimits {
  size_t maxBytes = 16u << 20;
  int maxDepth = 64;
  size_t maxValues = 1u << 20;
  bool refuseDuplicateKeys = false;
};

template <class J>
struct JsonReadResult {
  std::optional<J> value;
  std::string error;  // empty when value is set
  explicit operator bool() const { return value.has_value(); }
};

namespace JsonReader {

// Checks the raw text against the limits; nullopt when it may be parsed.
std::optional<std::string> ShapeProblem(std::string_view text, const JsonLimits& limits);

// Text quoted in an error: control characters and non-ASCII bytes escaped, cut to `max` bytes.
std::string Quote(std::string_view text, size_t max = 40);

// Parses `text` within `limits`. The error names what is wrong ("nests deeper than 64 levels",
// "the key \"a\" appears twice", the parser's own message).
template <class J = Json>
JsonReadResult<J> Parse(std::string_view text, const JsonLimits& limits = {}) {
  JsonReadResult<J> out;
  if (auto problem = ShapeProblem(text, limits)) {
    out.error = *problem;
    return out;
  }
  std::vector<std::unordered_set<std::string>> keys;
  std::string duplicate;
  auto onEvent = [&](int /*depth*/, typename J::parse_event_t event, J& parsed) {
    using E = typename J::parse_event_t;
    if (!limits.refuseDuplicateKeys) return true;
    if (event == E::object_start) keys.emplace_back();
    else if (event == E::object_end) { if (!keys.empty()) keys.pop_back(); }
    else if (event == E::key && !keys.empty() && parsed.is_string()) {
      if (!keys.back().insert(parsed.template get_ref<const std::string&>()).second && duplicate.empty())
        duplicate = parsed.template get_ref<const std::string&>();
    }
    return true;
  };
  try {
    J value = J::parse(text.begin(), text.end(), onEvent);
    if (!duplicate.empty()) {
      out.error = "the key " + Quote(duplicate) + " appears twice in one object";
      return out;
    }
    out.value = std::move(value);
  } catch (const std::exception& e) {
    out.error = std::string("not JSON (") + Quote(e.what(), 160) + ")";
  }
  return out;
}

}  // namespace JsonReader
