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
  // An exception that reached the engine (a hook or a routine threw): written as an error line and
  // raised on OnException with its message and whatever trace is known ("" when none).
  static void Exception(std::string_view message, std::string_view stackTrace = "");

  // Secrets (a backend token) that must never appear in a line: every occurrence is written as
  // "[redacted]", in the echo, for listeners and in exception reports. Empty texts are ignored.
  static void AddSecret(const std::string& secret);
  static void ClearSecrets();
  static std::string Redact(std::string_view text);

  // Every line, as it is written: level, text.
  static inline Event<LogLevel, const std::string&> OnMessage;
  // Every exception, as it is written: message, stack trace.
  static inline Event<const std::string&, const std::string&> OnException;

  // Lines at this level or above are echoed to standard error; Off silences the echo.
  static void SetConsoleThreshold(LogLevel level);
  static void SetConsoleOff();
  static std::string_view LevelName(LogLevel level);
};
