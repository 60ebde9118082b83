/*
 * Turns floating-point values into their shortest round-trip text and back, through two sets of
 * helpers. The Std set wraps to_chars and from_chars and exists only where the library announces
 * them; the Fb set is compiled everywhere. In the Fb set ShortestDigits finds the digits,
 * FixedLayout places the point, and FbShortest weighs that against exponent form. The public
 * functions forward to one set, chosen at compile time, while the Fallback namespace reaches the
 * Fb set in either case.
 */
#include "platform/data/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

#if defined(__cpp_lib_to_chars)
#define PUMPED_STD_FLOAT_CHARS 1


template <class T>
std::string StdShortest(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string StdShortestFixed(double value) {
  // Fixed notation of a double can need over 300 characters: the largest has 309 digits, and the
  // smallest has over 300 zeros after the point.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

template <class T>
bool StdParse(std::string_view text, T& out) {
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the text, so "1.5x" is refused; out is left as it was on
  // failure.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

#endif


template <class T>
bool ReadsBack(const char* text, T value) {
  // A float has to be read back at its own precision: "1e-01" gives 0.1f through strtof, but the
  // double 0.1 does not equal 0.1f.
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr) == value;
  else
    return std::strtod(text, nullptr) == value;
}

struct Digits {
  std::string sign, d;  // d: the significant digits, no trailing zeros
  int exponent = 0;     // value = d[0].d[1...] x 10^exponent
};

template <class T>
Digits ShortestDigits(T value) {
  // 9 significant digits are enough to tell any two floats apart, and 17 any two doubles, so a
  // finite value leaves the loop by the break.
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  char sci[64];
  int digits = 1;
  for (; digits <= kMaxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
    if (ReadsBack(sci, value)) break;
  }
  // sci: [-]D[.DDD]e±XX
  std::string s = sci;
  std::string sign;
  if (s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  // For 12.5 sci is "1.25e+01", which gives d = "125" and exponent = 1.
  const size_t e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string mantissa = s.substr(0, e);
  std::string d;  // the significant digits alone
  for (char c : mantissa)
    if (c != '.') d += c;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  // Exponent form: D[.DDD]e±XX, at least two exponent digits.
  return {sign, d, exponent};
}

template <class T>
std::string FixedLayout(const Digits& g, T value) {
  const std::string& d = g.d;
  const int n = int(d.size()), exponent = g.exponent;
  if (exponent >= 0) {
    // A whole number past its shortest digits is written exactly, as to_chars writes it.
    if (n <= exponent + 1) {
      // Padding with zeros would be wrong for large values: the double nearest 1e23 has the one
      // digit "1", but is written 99999999999999991611392.
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, "%.0f", double(value));
      return buffer;
    }
    return g.sign + d.substr(0, size_t(exponent + 1)) + "." + d.substr(size_t(exponent + 1));
  }
  // For 0.0005, d is "5" and exponent is -4, so three zeros follow the point.
  return g.sign + "0." + std::string(size_t(-exponent - 1), '0') + d;
}

// The shortest digits that read back, laid out as std::to_chars would lay them out.
template <class T>
std::string FbShortest(T value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const Digits g = ShortestDigits(value);
  const std::string& d = g.d;
  const int exponent = g.exponent;
  std::string scientific = d.substr(0, 1);
  if (d.size() > 1) scientific += "." + d.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific = g.sign + scientific + exp;
  const std::string fixed = FixedLayout(g, value);
  // 100000 becomes "1e+05", one character shorter; 0.001 ties with "1e-03" and stays fixed.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string FbShortestFixed(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return FixedLayout(ShortestDigits(value), value);
}

// strtod would skip leading blanks and take a '+', so the first character is checked here; the end
// check in FbParse covers the rest.
bool PlainNumber(std::string_view text) {
  // What from_chars takes: [-]digits[.digits][e[+-]digits], or inf/nan words, nothing else.
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i >= text.size()) return false;
  const char c = text[i];
  return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <class T>
bool FbParse(std::string_view text, T& out) {
  if (!PlainNumber(text)) return false;
  for (char c : text)
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;  // no hex forms
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  T value;
  if constexpr (sizeof(T) == sizeof(float))
    value = std::strtof(copy.c_str(), &end);
  else
    value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}


}  // namespace

namespace FloatChars {

#if PUMPED_STD_FLOAT_CHARS
std::string Shortest(double value) { return StdShortest(value); }
std::string Shortest(float value) { return StdShortest(value); }
std::string ShortestFixed(double value) { return std::isfinite(value) ? StdShortestFixed(value) : "0"; }
bool Parse(std::string_view text, double& out) { return StdParse(text, out); }
bool Parse(std::string_view text, float& out) { return StdParse(text, out); }
#else
std::string Shortest(double value) { return FbShortest(value); }
std::string Shortest(float value) { return FbShortest(value); }
std::string ShortestFixed(double value) { return std::isfinite(value) ? FbShortestFixed(value) : "0"; }
bool Parse(std::string_view text, double& out) { return FbParse(text, out); }
bool Parse(std::string_view text, float& out) { return FbParse(text, out); }
#endif

std::string Fixed(double value, int decimals) {
  // The largest double takes 309 digits before the point, which leaves room for about 200
  // decimals; snprintf cuts off anything longer.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

namespace Fallback {
std::string Shortest(double value) { return FbShortest(value); }
std::string Shortest(float value) { return FbShortest(value); }
std::string ShortestFixed(double value) { return std::isfinite(value) ? FbShortestFixed(value) : "0"; }
bool Parse(std::string_view text, double& out) { return FbParse(text, out); }
}  // namespace Fallback

}  // namespace FloatChars
