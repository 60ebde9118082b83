#include "platform/bridge/OrvaleJava.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/bridge/EventUploader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

// The lookup thread writes the identifier; the main thread reads it once CheckIdfa is false.
std::mutex g_IdfaMutex;
std::string g_Idfa;

BridgeStats s_Stats;
BridgeOptions s_Options;
std::unique_ptr<EventUploader> s_Uploader;
Subscription s_FrameHook;
int s_EventFd = -1;

std::string TimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return text;
}

}  // namespace

const BridgeStats& OrvaleJava::GetStats() { return s_Stats; }
const EventUploader* OrvaleJava::Uploader() { return s_Uploader.get(); }

std::string OrvaleJava::EventFilePath() { return s_Options.dataDir + "/events.jsonl"; }

void OrvaleJava::Attach(Engine& engine, const BridgeOptions& options) {
  Detach();
  s_Options = options;
  s_Stats = {};
  s_CheckIdfa = false;
  {
    std::lock_guard lock(g_IdfaMutex);
    g_Idfa.clear();
  }
  s_EventFd = ::open(EventFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (s_EventFd < 0) Log::Warning("Cannot open the event file " + EventFilePath() + "; events are not kept.");
  if (!options.intakeUrl.empty()) {
    s_Uploader = std::make_unique<EventUploader>(options.intakeUrl, EventFilePath());
    s_Uploader->Resume(Time::RealtimeSinceStartup());
    s_FrameHook = engine.AddPhaseHook(FramePhase::Animators, [] {
      if (s_Uploader) s_Uploader->Pump(Time::RealtimeSinceStartup());
    });
  }
}

void OrvaleJava::Detach() {
  s_FrameHook.Reset();
  s_Uploader.reset();
  if (s_EventFd >= 0) ::close(s_EventFd);
  s_EventFd = -1;
  s_CheckIdfa = false;
}

void OrvaleJava::Init(const std::string& appToken, const std::string& gameId) {
  ++s_Stats.initCalls;
  s_Stats.gameId = gameId;
  if (s_Uploader) s_Uploader->SetToken(appToken);
}

void OrvaleJava::SendEvent(const std::string& eventName, const std::string& eventJson, const std::string& fps) {
  // The record goes into the line exactly as handed over; one that is not JSON travels as a text.
  const bool isJson = nlohmann::json::accept(eventJson);
  std::string line = "{\"name\":" + nlohmann::json(eventName).dump() +
                     ",\"event\":" + (isJson ? eventJson : nlohmann::json(eventJson).dump()) +
                     ",\"fps\":" + nlohmann::json(fps).dump() + ",\"time\":\"" + TimeStamp() + "\"}";
  uint64_t endOffset = s_Uploader ? s_Uploader->DeliveredOffset() : 0;
  if (s_EventFd >= 0) {
    const std::string withNewline = line + "\n";
    // One write per line with O_APPEND: a crash leaves at most the last line cut short.
    if (::write(s_EventFd, withNewline.data(), withNewline.size()) == static_cast<ssize_t>(withNewline.size())) {
      ++s_Stats.eventsWritten;
      const off_t at = ::lseek(s_EventFd, 0, SEEK_CUR);
      if (at >= 0) endOffset = static_cast<uint64_t>(at);
    }
  }
  bool batch = true;
  if (isJson) {
    auto parsed = nlohmann::json::parse(eventJson, nullptr, false);
    if (parsed.is_object() && parsed.contains("batch_mode") && parsed["batch_mode"].is_boolean())
      batch = parsed["batch_mode"].get<bool>();
  }
  if (s_Uploader) s_Uploader->Enqueue(std::move(line), batch, endOffset, Time::RealtimeSinceStartup());
}

void OrvaleJava::determineAdvertisingInfo() {
  if (s_CheckIdfa) return;  // a lookup is already running
  s_CheckIdfa = true;
  if (advertisingLookupHangs) return;  // never ends
  // The desktop has no advertising service: the answer is the data folder's identifier, if any,
  // read at once (so a run takes the same frames every time).
  std::string id;
  std::ifstream in(s_Options.dataDir + "/advertising-id");
  if (in) std::getline(in, id);
  if (id.empty()) id = "00000000-0000-0000-0000-000000000000";
  {
    std::lock_guard lock(g_IdfaMutex);
    g_Idfa = id;
  }
  s_CheckIdfa = false;
  // A desktop never shows the tracking-permission popup; the plug-in says so.
  TrackingPopupCallback.Invoke("unavailable");
}

std::string OrvaleJava::IDFA() {
  std::lock_guard lock(g_IdfaMutex);
  return g_Idfa;
}

void OrvaleJava::initializeGameAnalytics(const std::string& key, const std::string&, const std::string& version) {
  s_Stats.gameAnalyticsStarted = true;
  Log::Info("Game analytics started (version " + version + ").");
}

void OrvaleJava::initializeFB() {
  s_Stats.socialStarted = true;
  Log::Info("Social SDK started.");
}

void OrvaleJava::showRatePopup() {
  ++s_Stats.ratePopups;
  Log::Info("The store rating prompt is shown.");
}
