#pragma once
// OrvaleDebug: reports exceptions that reach the engine's log as "unity_exception" analytics
// events, at most one every five seconds of real time (and none in the first five seconds).
#include <string>

// The report's record: scene, exception, stackTrace, in this order.
struct OrvaleExceptionReport {
  std::string scene, exception, stackTrace;
  std::string ToJson() const;
};

enum class LogEntryType { Log, Warning, Error, Exception };

class OrvaleDebug {
 public:
  static void LogCallback(const std::string& condition, const std::string& stackTrace, LogEntryType type);
  static inline float _lastEventTimestamp = 0;
  static inline int reports = 0;
  static void Reset() {
    _lastEventTimestamp = 0;
    reports = 0;
  }
};
