/*
 * Queues event lines, posts them as JSON arrays and moves a byte mark through the event file as
 * the intake confirms them. Resume puts the lines past the saved mark at the front of the queue.
 * Pump decides when a post is due, and Post sends lines from the front without removing them.
 * Answered then either drops those lines and saves the new mark, or sets a delay after which Pump
 * posts from the same front again.
 */
#include "platform/bridge/EventUploader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/AtomicFile.h"
#include "platform/net/Http.h"

namespace {
constexpr uint64_t kMaxResumeBytes = 8u << 20;  // a backlog past this is left in the file
}

EventUploader::EventUploader(std::string intakeUrl, std::string eventFile)
    : m_Url(std::move(intakeUrl)), m_File(std::move(eventFile)), m_OffsetFile(m_File + ".sent") {
  std::ifstream in(m_OffsetFile);
  // A missing or unreadable mark leaves m_Delivered at 0, so Resume reads the event file from its
  // start.
  unsigned long long offset = 0;
  if (in >> offset) m_Delivered = offset;
}

EventUploader::~EventUploader() {
  // The response callback captures this, so a post still under way is cancelled first.
  if (m_Call && Http::Current()) Http::Current()->Cancel(m_Call);
}

void EventUploader::Enqueue(std::string line, bool batch, uint64_t endOffset, double now) {
  m_Queue.push_back({std::move(line), endOffset, now});
  if (!batch) m_Urgent = true;
}

// Call it with no post in flight: Answered drops posted lines from the front by count, and this
// puts other lines there.
void EventUploader::Resume(double now) {
  std::ifstream in(m_File, std::ios::binary | std::ios::ate);
  if (!in) return;
  const uint64_t size = static_cast<uint64_t>(in.tellg());
  if (m_Delivered > size) m_Delivered = 0;  // the file was replaced: all of it is new
  if (size - m_Delivered > kMaxResumeBytes) {
    Log::Warning("The event file holds more undelivered events than one start sends; the oldest wait.");
  }
  const uint64_t end = std::min(size, m_Delivered + kMaxResumeBytes);
  in.seekg(static_cast<std::streamoff>(m_Delivered));
  std::string chunk(end - m_Delivered, '\0');
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  chunk.resize(static_cast<size_t>(in.gcount()));
  uint64_t offset = m_Delivered;
  size_t start = 0;
  std::deque<Line> backlog;
  for (size_t nl; (nl = chunk.find('\n', start)) != std::string::npos; start = nl + 1) {
    // The offset is that of the byte after the newline: with 100 bytes delivered and a newline at
    // chunk index 49, it is 150.
    offset = m_Delivered + nl + 1;
    std::string text = chunk.substr(start, nl - start);
    // A line cut short by a crash is not an event; it is stepped over.
    if (!nlohmann::json::accept(text)) continue;
    backlog.push_back({std::move(text), offset, now});
  }
  if (!backlog.empty()) Log::Info("Delivering " + std::to_string(backlog.size()) + " events left from an earlier run.");
  // Walking backwards while pushing to the front keeps the lines in file order.
  for (auto it = backlog.rbegin(); it != backlog.rend(); ++it) m_Queue.push_front(std::move(*it));
  if (!m_Queue.empty()) m_Urgent = true;
}

void EventUploader::Pump(double now) {
  if (m_Call || m_Queue.empty() || m_Token.empty() || now < m_NextAttempt) return;
  const bool due = m_Urgent || m_Queue.size() >= kBatchSize || now - m_Queue.front().queuedAt >= kBatchWaitSeconds;
  if (due) Post(now);
}

void EventUploader::Post(double) {
  Http* http = Http::Current();
  if (!http) return;
  m_InFlightLines = std::min(m_Queue.size(), kMaxLinesPerPost);
  std::string body = "[";
  for (size_t i = 0; i < m_InFlightLines; ++i) {
    if (i) body += ',';
    body += m_Queue[i].text;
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
  const size_t lines = m_InFlightLines;
  m_Call = http->Send(std::move(request), [this, lines](const HttpResponse& r) {
    m_Call.reset();
    // Delivered means a 200 with the intake's receipt for every line; anything else is tried again.
    bool ok = r.Ok();
    if (ok) {
      // With exceptions off, a malformed body parses to a discarded value, which is not an object
      // and so counts as a failure.
      const auto receipt = nlohmann::json::parse(r.body, nullptr, false);
      ok = receipt.is_object() && receipt.contains("accepted") && receipt["accepted"].is_number_integer() &&
           receipt["accepted"].get<int64_t>() == static_cast<int64_t>(lines);
    }
    Answered(ok, Time::RealtimeSinceStartup());
  });
}

void EventUploader::Answered(bool ok, double now) {
  if (!ok) {
    ++m_Failures;
    m_Backoff = m_Backoff == 0 ? 1 : std::min(m_Backoff * 2, kMaxBackoffSeconds);
    m_NextAttempt = now + m_Backoff;
    // The delay is 1 only at the first failure after a success or a start, so a long outage logs
    // one warning.
    if (m_Backoff == 1) Log::Warning("The event intake did not take the events; they wait in the event file.");
    return;
  }
  m_Delivered = m_Queue[m_InFlightLines - 1].endOffset;
  m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(m_InFlightLines));
  m_InFlightLines = 0;
  m_Backoff = 0;
  m_NextAttempt = 0;
  // Urgency lasts until the queue is empty: 250 urgent lines leave as posts of 100, 100 and 50.
  if (m_Queue.empty()) m_Urgent = false;
  SaveOffset();
}

void EventUploader::SaveOffset() {
  if (auto error = AtomicFile::Write(m_OffsetFile, std::to_string(m_Delivered) + "\n", 0600))
    Log::Warning("Cannot keep the delivered-events mark: " + *error);
}
