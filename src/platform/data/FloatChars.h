#pragma once
// Float text conversion, the same on every standard library: the shortest text that reads back
// to the same value (as std::to_chars writes it: fixed or exponent form, whichever is shorter,
// fixed on a tie), and a strict reader. libstdc++ gives std::to_chars/from_chars for floats;
// libc++ 13 (the browser build's) has them for integers only, so there they are built on
// snprintf/strtod with the same results.
#include <string>
#include <string_view>

namespace FloatChars {

// Shortest round-trip text of a finite value ("0.1", "1e+21", "-0", "123456").
std::string Shortest(double value);
std::string Shortest(float value);
// The shortest fixed-notation text that reads back ("0.0005", never "5e-04"); "0" for what is not finite.
std::string ShortestFixed(double value);
// Fixed notation with `decimals` digits after the point ("3.50").
std::string Fixed(double value, int decimals);

// Reads the whole of `text` as a number in the "C" locale's form (no leading '+', no spaces, no
// hex); false when any of it is not part of one.
bool Parse(std::string_view text, double& out);
bool Parse(std::string_view text, float& out);

// The snprintf/strtod forms, built everywhere so that the desktop's tests hold them to std::to_chars.
namespace Fallback {
std::string Shortest(double value);
std::string Shortest(float value);
std::string ShortestFixed(double value);
bool Parse(std::string_view text, double& out);
}  // namespace Fallback

}  // namespace FloatChars
