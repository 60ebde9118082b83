/*
 * Writes log lines to standard error and hands them to listeners, with registered secrets replaced
 * first. Lines of every level pass through Write; exceptions do too, and are then raised on
 * OnException.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <vector>

namespace {
int g_ConsoleThreshold = static_cast<int>(LogLevel::Information);
std::vector<std::string> g_Secrets;
}

void Log::AddSecret(const std::string& secret) {
  // An empty text matches at any position, so the replacing loop in Redact would never end.
  if (secret.empty()) return;
  for (const auto& s : g_Secrets)
    if (s == secret) return;
  g_Secrets.push_back(secret);
}

void Log::ClearSecrets() { g_Secrets.clear(); }

std::string Log::Redact(std::string_view message) {
  std::string text(message);
  for (const auto& secret : g_Secrets)
    for (size_t at; (at = text.find(secret)) != std::string::npos;) text.replace(at, secret.size(), "[redacted]");
  return text;
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
  // Redacted here as well as in Write, because OnException listeners receive these strings
  // directly.
  const std::string text = Redact(message), trace = Redact(stackTrace);
  Write(LogLevel::Error, text);
  OnException.Invoke(text, trace);
}

void Log::Write(LogLevel level, std::string_view message) {
  const std::string text = Redact(message);
  // The threshold limits only the echo; OnMessage listeners still get the line.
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
