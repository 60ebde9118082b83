#pragma once
// TextFormat: how numbers and switches are written as text in saved records and read back.
// Floats use the shortest text that reads back to the same value, whole numbers always in plain
// digits (100000, never 1e+05); booleans are "True"/"False" and are read back whatever their case.
// The parsers are strict: anything else is a FormatError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TextFormat {
 public:
  static std::string Float(float value);
  static std::string Double(double value);
  static std::string Bool(bool value) { return value ? "True" : "False"; }
  static std::string Int(int32_t value) { return std::to_string(value); }

  static float ParseFloat(std::string_view text);
  static double ParseDouble(std::string_view text);
  static bool ParseBool(std::string_view text);
  static int32_t ParseInt(std::string_view text);
};
