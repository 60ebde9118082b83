#include "platform/bridge/OrvaleJava.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/bridge/EventLog.h"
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
std::unique_ptr<EventLog> s_Log;
std::unique_ptr<EventUploader> s_Uploader;
Subscription s_FrameHook;
uint64_t s_FieldsCut = 0;

// The longest text one field may put into an event line; what is longer is cut (on a character
// boundary) and the line says how many fields were cut. A record shorter than this has no such field.
constexpr size_t kMaxFieldBytes = 4096;
constexpr size_t kMaxNameBytes = 128;

// `text` cut to at most `max` bytes without splitting a UTF-8 character.
std::string Cut(const std::string& text, size_t max, int& cut) {
  if (text.size() <= max) return text;
  ++cut;
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

// The JSON text with every string literal longer than `max` bytes cut to at most `max` (never inside
// an escape, a surrogate pair or a UTF-8 character). One pass over the text, without building a
// tree: a record carrying megabytes costs a copy, not a parse.
std::string CutLongStrings(const std::string& json, size_t max, int& cut) {
  std::string out;
  out.reserve(std::min(json.size(), max * 32));
  const size_t n = json.size();
  for (size_t i = 0; i < n;) {
    if (json[i] != '"') {
      out += json[i++];
      continue;
    }
    size_t j = i + 1;
    while (j < n && json[j] != '"') j += json[j] == '\\' ? 2 : 1;
    const size_t end = std::min(j, n);
    if (end - (i + 1) <= max) {
      out.append(json, i, std::min(end + 1, n) - i);
    } else {
      ++cut;
      size_t k = i + 1;
      while (k < end) {
        size_t step = 1;
        const unsigned char c = static_cast<unsigned char>(json[k]);
        if (c == '\\') {
          step = k + 1 < end && json[k + 1] == 'u' ? 6 : 2;
          // A high surrogate travels with its low half.
          if (step == 6 && k + 12 <= end && (json[k + 2] == 'd' || json[k + 2] == 'D') &&
              std::strchr("89abAB", json[k + 3]) && json[k + 6] == '\\')
            step = 12;
        } else if (c >= 0xC0) {
          step = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
        if (k + step - (i + 1) > max) break;
        k += step;
      }
      out += '"';
      out.append(json, i + 1, k - (i + 1));
      out += '"';
    }
    i = end + 1;
  }
  return out;
}

// 128 random bits as 32 hex digits: the event's identity, by which an intake drops a line it has.
std::string NewEventId() {
  static std::mt19937_64 random{std::random_device{}() ^
                                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

void SayLogMessages() {
  if (!s_Log) return;
  for (auto& [level, text] : s_Log->TakeMessages()) Log::Write(level, text);
}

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
EventLog* OrvaleJava::Events() { return s_Log.get(); }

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
  s_FieldsCut = 0;
  s_Log = std::make_unique<EventLog>(EventFilePath(), !options.intakeUrl.empty());
  if (!options.intakeUrl.empty()) {
    s_Uploader = std::make_unique<EventUploader>(options.intakeUrl, *s_Log, options.jitterSeed);
    s_Uploader->Resume(Time::RealtimeSinceStartup());
  }
  SayLogMessages();
  s_FrameHook = engine.AddPhaseHook(FramePhase::Animators, [] {
    if (s_Uploader) s_Uploader->Pump(Time::RealtimeSinceStartup());
    SayLogMessages();
  });
}

void OrvaleJava::Detach() {
  s_FrameHook.Reset();
  s_Uploader.reset();
  s_Log.reset();  // the mark is written, the writer thread ends
  s_CheckIdfa = false;
}

void OrvaleJava::Init(const std::string& appToken, const std::string& gameId) {
  ++s_Stats.initCalls;
  s_Stats.gameId = gameId;
  if (s_Uploader) s_Uploader->SetToken(appToken);
}

void OrvaleJava::SendEvent(const std::string& eventName, const std::string& eventJson, const std::string& fps) {
  // The record goes into the line as handed over; one that is not JSON travels as a text. No one
  // field may make the line longer than kMaxFieldBytes (a settings file or an advertising id of
  // megabytes would otherwise be copied into every event).
  int cut = 0;
  std::string record = eventJson.size() > kMaxFieldBytes ? CutLongStrings(eventJson, kMaxFieldBytes, cut) : eventJson;
  const bool isJson = nlohmann::json::accept(record);
  if (!isJson) {
    cut = 0;
    record = nlohmann::json(Cut(eventJson, kMaxFieldBytes, cut)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // The send path writes the record compactly; outside a string a quote is never escaped, so this
  // finds the member itself, never a text that names it.
  const bool batch = !isJson || record.find("\"batch_mode\":false") == std::string::npos;
  const auto text = [](const std::string& t) {
    return nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string line;
  line.reserve(record.size() + 200);
  line += "{\"id\":\"" + NewEventId() + "\",\"seq\":" + std::to_string(s_Log ? s_Log->NextSeq() : 0);
  line += ",\"name\":" + text(Cut(eventName, kMaxNameBytes, cut));
  line += ",\"event\":" + record;
  line += ",\"fps\":" + text(Cut(fps, kMaxFieldBytes, cut));
  line += ",\"time\":\"" + TimeStamp() + "\"";
  if (cut > 0) line += ",\"cut\":" + std::to_string(cut);
  line += '}';
  if (cut > 0) {
    if (s_FieldsCut == 0) Log::Warning("An event carried a field longer than " + std::to_string(kMaxFieldBytes) +
                                       " bytes; such fields are cut in the event file.");
    s_FieldsCut += static_cast<uint64_t>(cut);
  }
  if (!s_Log) return;
  if (s_Log->Append(line)) ++s_Stats.eventsWritten;
  if (s_Uploader) s_Uploader->Enqueued(batch, Time::RealtimeSinceStartup());
}

void OrvaleJava::determineAdvertisingInfo() {
  if (s_CheckIdfa) return;  // a lookup is already running
  s_CheckIdfa = true;
  if (advertisingLookupHangs) return;  // never ends
  // The desktop has no advertising service: the answer is the data folder's identifier, if any,
  // read at once (so a run takes the same frames every time).
  // An identifier is a few dozen characters; only the start of the file is read, and what is no
  // identifier (too long, or not letters, digits and dashes) counts as none.
  std::string id;
  std::ifstream in(s_Options.dataDir + "/advertising-id", std::ios::binary);
  if (in) {
    char buffer[129] = {};
    in.read(buffer, 128);
    id.assign(buffer, static_cast<size_t>(in.gcount()));
    if (auto nl = id.find_first_of("\r\n"); nl != std::string::npos) id.resize(nl);
    else if (id.size() >= 128) id.clear();
    for (char c : id)
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '-' || std::isalnum(static_cast<unsigned char>(c)))) {
        id.clear();
        break;
      }
  }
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
