#pragma once
// EventUploader: carries the lines of the event file (EventLog) to the maker's event intake.
// Events that may travel in a batch wait for company (up to kBatchSize lines or kBatchWaitSeconds);
// an event that may not travel in a batch sends everything waiting at once, and so does a backlog
// left from an earlier run. The intake answers a post of a JSON array of lines with 200 and
// {"accepted": <lines>}. One post is in flight at a time, with at most kMaxLinesPerPost lines and
// about kMaxPostBytes.
//
// What a failure means:
//   - no answer, a 5xx, 408 or 429, or a 200 without the receipt: tried again after 1, 2, 4 ... up
//     to 60 seconds, each pause drawn within a quarter of its length either way, so that many
//     players who lost the intake together do not all come back in the same second;
//   - any other 4xx (a wrong token, a refused body): said once, and nothing more is posted until
//     the next start or a new token. The lines wait in the file.
// With an intake set but no token (the bridge's Init gave none) nothing is posted; that is said once.
//
// Lines the intake took move the delivered mark; lines not yet taken wait in the file, so an event
// written is never lost to a stop, a crash or an outage (only to the file's cap, see EventLog).
// Main thread; the posts go through the HTTP service and never hold a frame.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/bridge/EventLog.h"

class HttpCall;

class EventUploader {
 public:
  static constexpr size_t kBatchSize = 20;
  static constexpr size_t kMaxLinesPerPost = 500;
  static constexpr size_t kMaxPostBytes = 512u << 10;
  static constexpr double kBatchWaitSeconds = 5;
  static constexpr double kMaxBackoffSeconds = 60;

  // `log` outlives the uploader. `jitterSeed` 0 draws one from the machine.
  EventUploader(std::string intakeUrl, EventLog& log, uint64_t jitterSeed = 0);
  ~EventUploader();

  // The credential for the intake (the bridge's Init); nothing is posted before it is set. A new
  // token lifts a refusal.
  void SetToken(std::string token);
  // A line was just appended to the log; `batch` false sends what waits at once.
  void Enqueued(bool batch, double now);
  // Start of a run: a backlog in the file goes at once.
  void Resume(double now);
  // Sends or retries when it is time; call once a frame.
  void Pump(double now);

  size_t Pending() const { return m_Log.Ready() + m_Batch.size(); }
  uint64_t DeliveredOffset() const { return m_Log.Delivered(); }
  int Posts() const { return m_Posts; }
  int Failures() const { return m_Failures; }
  bool InFlight() const { return static_cast<bool>(m_Call); }
  // A 4xx stopped the posting (until the next start or a new token).
  bool Refused() const { return m_Refused; }
  // The pause before the next attempt after the last failure (0 when none failed).
  double LastPause() const { return m_LastPause; }
  const std::string& IntakeUrl() const { return m_Url; }

 private:
  void Post();
  void Answered(const std::string& outcome, bool ok, bool permanent, double now);

  std::string m_Url, m_Token;
  EventLog& m_Log;
  std::mt19937_64 m_Random;
  std::vector<EventLog::Line> m_Batch;  // the lines of the post in flight or to be retried
  std::shared_ptr<HttpCall> m_Call;
  bool m_Urgent = false;
  double m_FirstWaitingAt = -1;
  bool m_Refused = false;
  bool m_NoTokenSaid = false;
  bool m_TokenGiven = false;
  double m_NextAttempt = 0;
  double m_Backoff = 0;
  double m_LastPause = 0;
  int m_Posts = 0;
  int m_Failures = 0;
};
