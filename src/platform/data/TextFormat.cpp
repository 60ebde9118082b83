/*
 * Converts floats, doubles, whole numbers and booleans to text and back. Both float widths share
 * one template in each direction: ShortestText sorts out NaN, the infinities and whole numbers
 * before the general form, and ParseReal takes the same three words back. A parser either returns
 * a value or throws a FormatError that quotes the text it was given. No state is kept, so calls
 * may come in any order.
 */
#include "platform/data/TextFormat.h"

#include "platform/data/FloatChars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

template <class T>
std::string ShortestText(T value) {
  if (std::isnan(value)) return "NaN";
  // An infinity equals its own trunc, so it has to be caught before the whole-number test below.
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // A whole number is written out in digits: the shortest form alone would show a price of
  // 100000 as "1e+05". Fixed notation still gives the fewest digits that read back the same.
  if (std::trunc(value) == value) return FloatChars::ShortestFixed(double(value));
  return FloatChars::Shortest(value);
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

template <class T>
T ParseReal(std::string_view text, const char* what) {
  if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<T>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
  // from_chars does not take a leading '+', which some writers use; accept it.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // The sizes differ only when a '+' was dropped. The rest of "+-5" would read as -5, so it is
  // emptied here and rejected below.
  if (digits.size() != text.size() && !digits.empty() && digits.front() == '-') digits = {};
  T value{};
  if (digits.empty() || !FloatChars::Parse(digits, value))
    throw FormatError(Quote(text) + " is not a valid " + what + ".");
  return value;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string TextFormat::Float(float value) { return ShortestText(value); }
std::string TextFormat::Double(double value) { return ShortestText(value); }

float TextFormat::ParseFloat(std::string_view text) { return ParseReal<float>(text, "number"); }
double TextFormat::ParseDouble(std::string_view text) { return ParseReal<double>(text, "number"); }

bool TextFormat::ParseBool(std::string_view text) {
  if (EqualsNoCase(text, "True")) return true;
  if (EqualsNoCase(text, "False")) return false;
  throw FormatError(Quote(text) + " is not a valid boolean (True or False).");
}

int32_t TextFormat::ParseInt(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.size() != text.size() && !digits.empty() && digits.front() == '-') digits = {};
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Stopping before the end means left-over characters: "12.5" stops at the dot and is refused.
  // "2147483648" is one above the largest int32_t and gets the out-of-range wording.
  if (digits.empty() || ptr != digits.data() + digits.size() || ec != std::errc())
    throw FormatError(Quote(text) + " is not a valid whole number" +
                      (ec == std::errc::result_out_of_range ? " (out of range)." : "."));
  return value;
}
