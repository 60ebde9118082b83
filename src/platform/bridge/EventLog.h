#pragma once
// EventLog: the plug-in's event file (events.jsonl, one event a line) and its delivered mark
// (events.jsonl.sent, the byte offset up to which the intake has taken the lines, and the next
// sequence number). The file is the queue: an event is appended whole or not at all, and the lines
// are read back from the file for posting, so the mark can only ever name bytes that were read and
// taken.
//
// The main thread appends (one write a line, never a flush) and takes lines ready to post; a writer
// thread of its own does everything that waits for the disk: it reads the backlog ahead, writes the
// mark (at most a few times a second, flushed), compacts the delivered part away, and keeps the
// undelivered part under its cap by dropping the oldest lines (counted, and said once).
//
// Offsets are logical: bytes appended since the file was opened, plus the mark found then. A
// compaction moves the file's first byte, not the logical offsets the caller holds.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

class EventLog {
 public:
  struct Limits {
    // The undelivered part's cap; past it the oldest lines go until a quarter of the cap is free.
    uint64_t maxUndeliveredBytes = 16u << 20;
    // The delivered part is compacted away once it is this large and larger than what is left.
    uint64_t compactAfterBytes = 1u << 20;
    // Lines held in memory ready to post (the rest wait in the file).
    size_t readyLines = 2000;
    size_t readyBytes = 1u << 20;
    // How much of the file the writer thread reads at a time.
    size_t readChunkBytes = 256u << 10;
    // The mark is written at most this often while lines are being delivered.
    double markIntervalSeconds = 0.25;
  };
  struct Line {
    std::string text;
    uint64_t end = 0;  // logical offset just past the line's newline
  };
  struct Stats {
    uint64_t dropped = 0;      // undelivered lines dropped to keep the file under its cap
    uint64_t notKept = 0;      // lines that could not be written (and had no room in memory)
    uint64_t unreadable = 0;   // lines in the file that are not JSON, stepped over
    uint64_t compactions = 0;
    uint64_t fileBytes = 0;    // the file's size now
    uint64_t undelivered = 0;  // bytes past the mark
  };

  // Opens (or creates) the file, removes a last line cut short, reads the mark and starts the
  // writer thread. With `reader` false nothing is read back (no intake): the file is a log, capped.
  EventLog(std::string path, bool reader, Limits limits);
  explicit EventLog(std::string path, bool reader = true) : EventLog(std::move(path), reader, Limits{}) {}
  // Writes the mark and stops the writer thread.
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  bool IsOpen() const;
  const std::string& Path() const { return m_Path; }

  // Main thread. The next sequence number (for the line's envelope).
  uint64_t NextSeq();
  // Main thread. Appends `line` (without its newline) whole, or leaves the file as it was. A line
  // that could not be written still travels from memory when there is room. True when written.
  bool Append(const std::string& line);

  // Lines ready to post, oldest first, up to maxLines and about maxBytes (always at least one).
  std::vector<Line> Take(size_t maxLines, size_t maxBytes);
  size_t Ready() const;
  // Lines wait in the file beyond those ready (the writer thread is reading them).
  bool Backlog() const;
  // The intake took every line up to `end`.
  void MarkDelivered(uint64_t end);
  uint64_t Delivered() const;

  // Blocks until the writer thread has nothing left to do, the mark written. Tests and tools; the
  // game never calls it on a frame.
  void WaitIdle();
  // Lines the writer thread has to say (logged by the main thread, which owns the log).
  std::vector<std::pair<LogLevel, std::string>> TakeMessages();
  Stats GetStats() const;

 private:
  void Run();
  bool WorkDue(double now) const;
  void Say(LogLevel level, std::string text);
  void ReadAhead(std::unique_lock<std::mutex>& lock);
  void WriteMark(std::unique_lock<std::mutex>& lock);
  void Compact(std::unique_lock<std::mutex>& lock, bool trim);
  bool FindLineStart(int fd, uint64_t physFrom, uint64_t physEnd, uint64_t& found);

  const std::string m_Path, m_MarkPath;
  const bool m_Reader;
  const Limits m_Limits;
  const bool m_Flush;

  mutable std::mutex m_Mutex;
  std::condition_variable m_Wake, m_Idle;
  std::thread m_Thread;
  bool m_Stop = false;
  bool m_Busy = false;

  int m_Fd = -1;
  uint64_t m_Base = 0;       // logical offset of the file's first byte
  uint64_t m_End = 0;        // logical end of the file
  uint64_t m_ReadCursor = 0; // lines before it are ready, taken or delivered
  uint64_t m_Delivered = 0;
  uint64_t m_MarkWritten = 0;
  uint64_t m_NextSeq = 1, m_SeqWritten = 0;
  double m_LastMarkAt = -1e9;
  double m_CompactRetryAt = 0;
  bool m_ForceMark = false;
  bool m_TrimSaid = false, m_ReadErrorSaid = false, m_WriteErrorSaid = false, m_MarkErrorSaid = false;
  std::deque<Line> m_Ready;
  size_t m_ReadyBytes = 0;
  Stats m_Stats;
  std::vector<std::pair<LogLevel, std::string>> m_Messages;
};
