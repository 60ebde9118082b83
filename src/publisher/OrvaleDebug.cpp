/*
 * Turns exception entries of the log into JSON reports and sends them through Orvale, with one
 * shared time stamp limiting how often.
 */
#include "publisher/OrvaleDebug.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "publisher/Orvale.h"

std::string OrvaleExceptionReport::ToJson() const {
  // The members are joined by hand to hold their order; a nlohmann::json object would sort its
  // keys.
  auto q = [](const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  return "{\"scene\":" + q(scene) + ",\"exception\":" + q(exception) + ",\"stackTrace\":" + q(stackTrace) + "}";
}

void OrvaleDebug::LogCallback(const std::string& condition, const std::string& stackTrace, LogEntryType type) {
  if (type != LogEntryType::Exception) return;
  const float now = static_cast<float>(Time::RealtimeSinceStartup());
  if (now - _lastEventTimestamp <= 5.0f) return;
  // Stamped before sending, so a failed send also uses up the five seconds, and an exception
  // logged during it is dropped.
  _lastEventTimestamp = now;
  try {
    OrvaleExceptionReport report;
    Scene* scene = Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
    report.scene = scene ? scene->Name() : "";
    // The log has already taken out any secret; the report carries the same text.
    report.exception = Log::Redact(condition);
    report.stackTrace = Log::Redact(stackTrace);
    ++reports;
    Orvale::SendEvent("unity_exception", report.ToJson());
  } catch (const std::exception& e) {
    Log::Info(e.what());
  }
}
