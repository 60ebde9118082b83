#pragma once
// EventUploader: carries the lines of the event file to the maker's event intake. Events that may
// travel in a batch wait for company (up to kBatchSize lines or kBatchWaitSeconds); an event that
// may not travel in a batch sends everything queued at once. The intake answers a post of a JSON
// array of lines with 200 and {"accepted": <lines>}; any other answer counts as not delivered. One post is in flight at a time;
// a failed post is retried after 1, 2, 4 ... up to 60 seconds. What has been delivered is kept as a
// byte offset into the event file, so lines written but not delivered when the game stops are sent
// at the next start: an event written to the file is never lost. Runs on the main thread; the
// posts themselves go through the HTTP service and never hold a frame.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class HttpCall;

class EventUploader {
 public:
  static constexpr size_t kBatchSize = 20;
  static constexpr size_t kMaxLinesPerPost = 100;
  static constexpr double kBatchWaitSeconds = 5;
  static constexpr double kMaxBackoffSeconds = 60;

  // eventFile: the event file whose lines are delivered; the offset lives beside it (".sent").
  EventUploader(std::string intakeUrl, std::string eventFile);
  ~EventUploader();

  // The credential for the intake (the bridge's Init); nothing is posted before it is set.
  void SetToken(std::string token) { m_Token = std::move(token); }
  // A line just appended to the event file (without its newline); `endOffset` is the file's size
  // after it.
  void Enqueue(std::string line, bool batch, uint64_t endOffset, double now);
  // Reads the lines past the delivered offset back into the queue (start of a run).
  void Resume(double now);
  // Sends or retries when it is time; call once a frame.
  void Pump(double now);

  size_t Pending() const { return m_Queue.size(); }
  uint64_t DeliveredOffset() const { return m_Delivered; }
  int Posts() const { return m_Posts; }
  int Failures() const { return m_Failures; }
  bool InFlight() const { return static_cast<bool>(m_Call); }
  const std::string& IntakeUrl() const { return m_Url; }

 private:
  struct Line {
    std::string text;
    uint64_t endOffset;
    double queuedAt;
  };
  void Post(double now);
  void Answered(bool ok, double now);
  void SaveOffset();

  std::string m_Url, m_File, m_OffsetFile, m_Token;
  std::deque<Line> m_Queue;
  std::shared_ptr<HttpCall> m_Call;
  size_t m_InFlightLines = 0;
  bool m_Urgent = false;
  uint64_t m_Delivered = 0;
  double m_NextAttempt = 0;
  double m_Backoff = 0;
  int m_Posts = 0;
  int m_Failures = 0;
};
