#include "platform/core/Log.h"

#include <cstdio>

namespace {
int g_ConsoleThreshold = static_cast<int>(LogLevel::Information);
}

void Log::Write(LogLevel level, std::string_view message) {
  const std::string text(message);
  if (static_cast<int>(level) >= g_ConsoleThreshold) {
    std::fprintf(stderr, "[%s] %s\n", std::string(LevelName(level)).c_str(), text.c_str());
  }
  OnMessage.Invoke(level, text);
}

void Log::SetConsoleThreshold(LogLevel level) { g_ConsoleThreshold = static_cast<int>(level); }
void Log::SetConsoleOff() { g_ConsoleThreshold = 100; }

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Information: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
