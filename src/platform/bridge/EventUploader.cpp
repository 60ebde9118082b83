/*
 * Posts event lines from the log to an intake as JSON arrays, one request at a time. Pump decides
 * when a batch is due and takes it from the log; Post sends it, and the reply ends in Answered.
 * The batch stays in m_Batch until a matching receipt arrives, so a failed post repeats the same
 * lines before newer ones are taken. Pump's clock must be that of Time::RealtimeSinceStartup,
 * since the reply handler sets the next attempt from it.
 */
#include "platform/bridge/EventUploader.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/JsonReader.h"
#include "platform/net/Http.h"

EventUploader::EventUploader(std::string intakeUrl, EventLog& log, uint64_t jitterSeed)
    : m_Url(std::move(intakeUrl)), m_Log(log), m_Random(jitterSeed ? jitterSeed : std::random_device{}()) {}

EventUploader::~EventUploader() {
  // The reply handler captures this, so a pending call must not outlive the object.
  if (m_Call && Http::Current()) Http::Current()->Cancel(m_Call);
}

void EventUploader::SetToken(std::string token) {
  // Compared before the move below overwrites m_Token; giving the same token again leaves a
  // refusal standing.
  if (token != m_Token && m_Refused) {
    m_Refused = false;  // a new credential: the intake is asked again
    m_Backoff = 0;
    m_NextAttempt = 0;
  }
  m_Token = std::move(token);
  m_TokenGiven = true;
}

void EventUploader::Enqueued(bool batch, double now) {
  if (m_FirstWaitingAt < 0) m_FirstWaitingAt = now;
  if (!batch) m_Urgent = true;
}

void EventUploader::Resume(double) {
  if (m_Log.Backlog() || m_Log.Ready() > 0) {
    m_Urgent = true;
    Log::Info("Delivering the events left from an earlier run.");
  }
}

void EventUploader::Pump(double now) {
  if (m_Call || m_Refused || now < m_NextAttempt) return;
  // A batch kept from a failed post skips the due test: only the back-off holds it.
  if (m_Batch.empty()) {
    const size_t ready = m_Log.Ready();
    if (ready == 0) {
      // With a backlog the urgency and the wait start survive, so lines still being read from the
      // file go out once ready.
      if (!m_Log.Backlog()) {
        m_Urgent = false;
        m_FirstWaitingAt = -1;
      }
      return;
    }
    const bool due = m_Urgent || ready >= kBatchSize ||
                     (m_FirstWaitingAt >= 0 && now - m_FirstWaitingAt >= kBatchWaitSeconds);
    if (!due) return;
  }
  if (m_Token.empty()) {
    // Before the bridge's Init the layer is still starting: the token comes with it.
    if (m_TokenGiven && !m_NoTokenSaid) {
      m_NoTokenSaid = true;
      Log::Warning("The event intake is set but there is no token for it; events stay in the event file.");
    }
    return;
  }
  if (m_Batch.empty()) {
    m_Batch = m_Log.Take(kMaxLinesPerPost, kMaxPostBytes);
    m_FirstWaitingAt = m_Log.Ready() > 0 ? now : -1;
  }
  Post();
}

void EventUploader::Post() {
  Http* http = Http::Current();
  if (!http) return;
  // Brackets plus one byte a line for commas: lines of 10 and 20 bytes reserve 34 and use 33.
  size_t size = 2;
  for (const auto& l : m_Batch) size += l.text.size() + 1;
  std::string body;
  body.reserve(size);
  body += '[';
  for (size_t i = 0; i < m_Batch.size(); ++i) {
    if (i) body += ',';
    body += m_Batch[i].text;
  }
  body += ']';
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = m_Url;
  request.headers = {{"Authorization", "Bearer " + m_Token}, {"Content-Type", "application/json"}};
  request.body = std::move(body);
  request.timeoutSeconds = 10;
  request.maxBodyBytes = 64 * 1024;
  ++m_Posts;
  const size_t lines = m_Batch.size();
  m_Call = http->Send(std::move(request), [this, lines](const HttpResponse& r) {
    // Cleared first on every outcome, or Pump would never post again.
    m_Call.reset();
    const double now = Time::RealtimeSinceStartup();
    if (r.networkError) return Answered(r.error, false, false, now);
    if (r.status == 200) {
      // Delivered means the intake's receipt for every line; anything else is tried again.
      JsonLimits limits;
      limits.maxBytes = 4096;
      limits.maxDepth = 4;
      limits.maxValues = 64;
      const auto receipt = JsonReader::Parse(r.body, limits);
      // The count must match exactly: for 3 lines posted, an accepted of 2 sends all 3 again.
      const bool ok = receipt && receipt.value->is_object() && receipt.value->contains("accepted") &&
                      (*receipt.value)["accepted"].is_number_integer() &&
                      (*receipt.value)["accepted"].get<int64_t>() == static_cast<int64_t>(lines);
      return Answered("an answer without the receipt", ok, false, now);
    }
    // A 4xx will not change by asking again, except a time-out or a request to slow down.
    const bool permanent = r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
    Answered("HTTP " + std::to_string(r.status), false, permanent, now);
  });
}

void EventUploader::Answered(const std::string& outcome, bool ok, bool permanent, double now) {
  if (ok) {
    uint64_t end = 0;
    // Lines held only in memory carry the read cursor as their end, so ends may repeat; the
    // largest covers the batch.
    for (const auto& l : m_Batch) end = std::max(end, l.end);
    m_Log.MarkDelivered(end);
    m_Batch.clear();
    m_Backoff = 0;
    m_NextAttempt = 0;
    if (m_Log.Ready() == 0 && !m_Log.Backlog()) m_Urgent = false;
    return;
  }
  ++m_Failures;
  if (permanent) {
    m_Refused = true;
    Log::Warning("The event intake refused the events (" + outcome +
                 "); none are posted until the next start or a new token. They wait in the event file.");
    return;
  }
  const bool first = m_Backoff == 0;
  // Pauses double from 1 second to the cap, then vary by a quarter either way: a back-off of 4
  // waits 3 to 5 seconds.
  m_Backoff = first ? 1 : std::min(m_Backoff * 2, kMaxBackoffSeconds);
  m_LastPause = m_Backoff * std::uniform_real_distribution<double>(0.75, 1.25)(m_Random);
  m_NextAttempt = now + m_LastPause;
  // Success resets the back-off to zero, so each run of failures warns once.
  if (first) Log::Warning("The event intake did not take the events (" + outcome + "); they wait in the event file.");
}
