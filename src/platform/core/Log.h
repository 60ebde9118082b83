#pragma once
// Log: plain text lines at three levels. Listeners subscribe to every line; by default lines also go
// to standard error (tests and the headless tools switch that off or raise its threshold).
#include <string>
#include <string_view>

#include "platform/core/Event.h"

enum class LogLevel { Information = 0, Warning = 1, Error = 2 };

class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Information, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Every line, as it is written: level, text.
  static inline Event<LogLevel, const std::string&> OnMessage;

  // Lines at this level or above are echoed to standard error; Off silences the echo.
  static void SetConsoleThreshold(LogLevel level);
  static void SetConsoleOff();
  static std::string_view LevelName(LogLevel level);
};
