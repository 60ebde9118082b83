/*
 * Measures raw JSON text in one pass, building no tree, and makes document bytes printable for
 * messages. The header's Parse calls ShapeProblem before the parser runs, and Quote when it
 * reports a repeated key or a parser message.
 */
#include "platform/data/JsonReader.h"

#include <cstdio>

namespace JsonReader {

std::optional<std::string> ShapeProblem(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    return "the document is " + std::to_string(text.size()) + " bytes, more than " +
           std::to_string(limits.maxBytes);
  int depth = 0;
  size_t values = 0;
  bool inString = false, escaped = false, inScalar = false;
  for (char c : text) {
    // Brackets and commas inside a string are plain text; an escaped quote must not end it.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    const bool scalarChar = c != '"' && c != '{' && c != '[' && c != '}' && c != ']' && c != ',' &&
                            c != ':' && c != ' ' && c != '\t' && c != '\n' && c != '\r';
    // A run of scalar characters counts once, at its first. Keys count too: {"a":[1,22]} holds
    // five values.
    if (scalarChar && !inScalar) ++values;
    inScalar = scalarChar;
    if (c == '"') {
      inString = true;
      ++values;
    } else if (c == '{' || c == '[') {
      ++values;
      if (++depth > limits.maxDepth)
        return "the document nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    } else if (c == '}' || c == ']') {
      --depth;
    }
    if (values > limits.maxValues)
      return "the document holds more than " + std::to_string(limits.maxValues) + " values";
  }
  return std::nullopt;
}

std::string Quote(std::string_view text, size_t max) {
  std::string out = "\"";
  size_t shown = 0;
  for (unsigned char c : text) {
    // max counts bytes read, not written: an escaped byte can take four characters.
    if (shown >= max) {
      out += "...";
      break;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
    ++shown;
  }
  return out + "\"";
}

}  // namespace JsonReader
