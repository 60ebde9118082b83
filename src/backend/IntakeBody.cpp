/*
 * Turns an intake body into a list of event texts and ids, or into one error: a failed parse or a
 * non-array returns before any element is added. Values that are not objects are kept, with an
 * empty id.
 */
#include "backend/IntakeBody.h"

#include "platform/data/JsonReader.h"

IntakeBody IntakeBody::Read(std::string_view body, size_t maxBytes) {
  IntakeBody out;
  JsonLimits limits;
  limits.maxBytes = maxBytes;
  limits.maxDepth = kMaxDepth;
  limits.maxValues = 1u << 20;
  auto parsed = JsonReader::Parse<Json>(body, limits);
  if (!parsed) {
    out.error = parsed.error;
    return out;
  }
  if (!parsed.value->is_array()) {
    out.error = "expected a JSON array of events";
    return out;
  }
  out.elements.reserve(parsed.value->size());
  for (const auto& e : *parsed.value) {
    Element element;
    // The replace handler writes U+FFFD for invalid UTF-8, where dump would otherwise throw.
    element.text = e.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (e.is_object()) {
      auto it = e.find("id");
      if (it != e.end() && it->is_string()) element.id = it->get<std::string>();
    }
    out.elements.push_back(std::move(element));
  }
  return out;
}
