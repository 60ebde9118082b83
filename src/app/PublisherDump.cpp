/*
 * Collects the publisher layer's static state and counters into JSON, reading the current values
 * on each call and caching nothing.
 */
#include "app/PublisherDump.h"

#include "platform/bridge/EventUploader.h"
#include "platform/bridge/OrvaleJava.h"
#include "publisher/Orvale.h"
#include "publisher/OrvalePlatformManager.h"
#include "publisher/OrvaleServerManager.h"

Json PublisherDump::EventCounts() {
  Json out = Json::object();
  for (const auto& [name, count] : OrvalePlatformManager::sentByName) out[name] = count;
  return out;
}

Json PublisherDump::State() {
  Json last = Json::array();
  for (const auto& e : OrvalePlatformManager::lastEvents) {
    // Exceptions are turned off for this parse: a text that is not valid JSON comes back as
    // discarded, and the raw text is then stored as a string, so one odd record does not lose the
    // whole dump.
    Json record = Json::parse(e.json, nullptr, false);
    last.push_back({{"name", e.name}, {"event", record.is_discarded() ? Json(e.json) : record}, {"fps", e.fps}});
  }
  const bool inFlight = OrvaleServerManager::State() == OrvaleServerManager::QueryState::InFlight;
  Json out = {
      {"state", Orvale::StateName(Orvale::state)},
      {"initialized", Orvale::initialized},
      {"eventsSent", EventCounts()},
      {"droppedEvents", Orvale::droppedEvents},
      {"lastEvents", last},
      {"serverTime",
       {{"state", inFlight ? "in flight" : "idle"},
        {"lastAnswer", OrvaleServerManager::LastAnswer()},
        {"queries", OrvaleServerManager::Queries()},
        {"failures", OrvaleServerManager::Failures()}}},
      {"eventFile", {{"written", OrvaleJava::GetStats().eventsWritten}}},
  };
  // The uploader may not exist; "intake" is then left out instead of showing zeros.
  if (const EventUploader* up = OrvaleJava::Uploader())
    out["intake"] = {{"pending", up->Pending()}, {"posts", up->Posts()}, {"failures", up->Failures()}};
  return out;
}
