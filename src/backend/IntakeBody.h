#pragma once
// IntakeBody: how the backend stand-in reads a POST to its event intake. The body must be a JSON
// array; it is measured on its raw text (size, nesting, values) before it is parsed, so a body
// nested 200,000 deep or megabytes of tiny values is refused in one line instead of exhausting the
// stack or the memory. Each element is kept as its compact text (the nesting bound also bounds the
// depth to which writing it recurses) with the "id" of its envelope, if it has one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct IntakeBody {
  static constexpr int kMaxDepth = 32;

  struct Element {
    std::string text;  // compact JSON
    std::string id;    // the envelope's "id" when it is a non-empty text
  };
  std::vector<Element> elements;
  std::string error;  // why the body was refused; empty when it was read

  static IntakeBody Read(std::string_view body, size_t maxBytes);
};
