#pragma once
// Device: what the platform says about the machine the game runs on. The device identifier is a
// random UUID (version 4) taken once from the system's secure random source and kept in the data
// folder ("device-id"); it is never derived from a machine id or hardware serial.
#include <string>

class Device {
 public:
  // The machine's model name (the board's product name where the system tells it), else "Desktop".
  static std::string Model();
  // The operating system, e.g. "Linux 6.1.0-18-amd64 x86_64".
  static std::string OperatingSystem();
  // Two-letter language of the user's locale (LC_ALL, LC_MESSAGES, LANG), "en" when unset or "C".
  static std::string Language();
  // The application's version text.
  static std::string AppVersion();
  // The persistent identifier kept in dataDir; created on first use. Empty when the folder cannot
  // hold it (the caller then makes do without one for this run).
  static std::string UniqueIdentifier(const std::string& dataDir);
  // A fresh random UUID version 4 from the secure random source.
  static std::string NewUuid();
  // Language from a locale text ("de_DE.UTF-8" -> "de"); exposed for tests.
  static std::string LanguageOfLocale(const std::string& locale);
};
