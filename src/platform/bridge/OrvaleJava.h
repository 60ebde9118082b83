#pragma once
// OrvaleJava: the desktop stand-in of the game maker's native plug-in, with the calls and fields
// the publisher layer relies on. Events go to <data-dir>/events.jsonl, one line each:
//
//   {"id":"<32 hex digits>","seq":41,"name":"level_start","event":{...the record as it was handed
//    over...},"fps":"","time":"2026-01-02T03:04:05.678Z"}
//
// `id` is the event's own (random) identity and `seq` counts the events of this data folder, so an
// intake can drop a line it already has; both live in the line, not in the record. A field longer
// than 4096 bytes is cut and the line then carries "cut": <fields cut>. When an intake URL is
// configured the lines go on to the maker's event intake (see EventLog, EventUploader). The
// token handed to Init is used only as the intake's credential; it is never written anywhere.
// Everything here runs on the main thread and returns at once.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Event.h"

class Engine;
class EventLog;
class EventUploader;

struct BridgeOptions {
  std::string dataDir;    // where events.jsonl (and the advertising id, if any) live
  std::string intakeUrl;  // empty: events stay in the file
  uint64_t jitterSeed = 0;  // the retry pauses' draw (0: from the machine; tests fix it)
};

// What the plug-in was asked, for the dumps and tests.
struct BridgeStats {
  int eventsWritten = 0;
  int initCalls = 0;
  int ratePopups = 0;
  bool gameAnalyticsStarted = false;
  bool socialStarted = false;
  std::string gameId;
};

class OrvaleJava {
 public:
  // Session wiring: where events go, and the frame hook that feeds the intake.
  static void Attach(Engine& engine, const BridgeOptions& options);
  static void Detach();

  // The plug-in's calls.
  static void Init(const std::string& appToken, const std::string& gameId);
  static void SendEvent(const std::string& eventName, const std::string& eventJson, const std::string& fps);
  static void determineAdvertisingInfo();
  static void initializeGameAnalytics(const std::string& key, const std::string& secret, const std::string& version);
  static void initializeFB();
  static void showRatePopup();

  // The plug-in's fields: true while the advertising-identifier lookup runs; the identifier once
  // it has ended. On a desktop there is no advertising identifier unless the data folder holds one
  // ("advertising-id"); the lookup then reports the all-zero identifier a platform gives when
  // tracking is not allowed.
  static bool CheckIdfa() { return s_CheckIdfa.load(); }
  // Makes the lookup never end, as a platform service that hangs would (tests).
  static inline bool advertisingLookupHangs = false;
  static std::string IDFA();

  // Messages the plug-in sends to the game's "[Orvale]" object: the tracking popup's status.
  static inline Event<const std::string&> TrackingPopupCallback;

  static const BridgeStats& GetStats();
  // The intake's carrier, when an intake is configured.
  static const EventUploader* Uploader();
  // The event file, while attached.
  static EventLog* Events();
  static std::string EventFilePath();

 private:
  static inline std::atomic<bool> s_CheckIdfa{false};
};
