/*
 * Asks the backend for its time without blocking the caller. Poll starts a request when none is in
 * flight and returns the verdict already held in the static state; the request's callback replaces
 * that verdict later. Progress therefore depends on repeated calls.
 */
#include "publisher/OrvaleServerManager.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"
#include "platform/net/Http.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"

std::optional<OrvaleServerTime> OrvaleServerTime::FromJson(std::string_view body) {
  if (body.empty()) return std::nullopt;
  // The answer is a one-member object; anything big or deep is not an answer.
  JsonLimits limits;
  limits.maxBytes = 64u << 10;
  limits.maxDepth = 8;
  const auto read = JsonReader::Parse<nlohmann::json>(body, limits);
  if (!read) return std::nullopt;
  const nlohmann::json& j = *read.value;
  if (!j.is_object() || !j.contains("ts_int") || !j["ts_int"].is_number_integer()) return std::nullopt;
  const auto& v = j["ts_int"];
  // A value above INT64_MAX is capped first, since the cast would otherwise make it negative; the
  // range check below then refuses it.
  const int64_t n = v.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX))
                                           : v.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return OrvaleServerTime{static_cast<int32_t>(n)};
}

OrvaleServerManager::QueryState OrvaleServerManager::State() {
  return s_Call && !s_Call->IsDone() ? QueryState::InFlight : QueryState::Idle;
}

// Folds "no verdict yet" and "failed" into -1; callers that must tell them apart use Poll.
int32_t OrvaleServerManager::GetServerTime() { return Poll().value_or(-1); }

std::optional<int32_t> OrvaleServerManager::Poll() {
  const std::string& backend = OrvaleConfig::settings.backendUrl;
  if (backend.empty()) return -1;  // no backend in this build: never reachable
  // The first call normally starts a query and returns nothing; later calls return the previous
  // verdict while the next query runs.
  if (State() == QueryState::Idle) {
    ++s_Queries;
    s_Call = Http::Get(backend + "/mobile/info", {{"Authorization", "Bearer " + Orvale::appToken}}, kTimeOutSeconds,
                       [](const HttpResponse& r) {
                         std::optional<OrvaleServerTime> answer;
                         // A failure, another status or a body that is not an answer all mean "no answer".
                         if (r.Ok()) answer = OrvaleServerTime::FromJson(r.body);
                         s_Last = answer ? answer->ts_int : -1;
                         s_Answered = true;
                         if (!answer) ++s_Failures;
                       });
    if (s_Call->IsDone()) {  // no network service at all
      s_Last = -1;
      s_Answered = true;
      ++s_Failures;
    }
  }
  if (!s_Answered) return std::nullopt;
  return s_Last;
}

void OrvaleServerManager::Reset() {
  // The callback writes the statics cleared below, so the call is cancelled first.
  if (s_Call && Http::Current()) Http::Current()->Cancel(s_Call);
  s_Call.reset();
  s_Last = -1;
  s_Answered = false;
  s_Queries = s_Failures = 0;
}
