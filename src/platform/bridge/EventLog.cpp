#include "platform/bridge/EventLog.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data/AtomicFile.h"
#include "platform/data/JsonReader.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Mib(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

bool ReadAt(int fd, std::string& out, uint64_t at, size_t n) {
  out.resize(n);
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out.data() + done, n - done, static_cast<off_t>(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  out.resize(done);
  return done == n;
}

bool WriteAll(int fd, const char* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

// Copies the bytes [from, to) of one file to the end of another.
bool CopyRange(int in, int out, uint64_t from, uint64_t to) {
  std::string buffer;
  while (from < to) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(to - from, 1u << 20));
    if (!ReadAt(in, buffer, from, n) || !WriteAll(out, buffer.data(), buffer.size())) return false;
    from += n;
  }
  return true;
}

// Where the line holding byte `at` starts (0 when it is the first), looking back at most `limit`.
uint64_t LineStartBefore(int fd, uint64_t at, uint64_t limit) {
  std::string buffer;
  uint64_t pos = at;
  const uint64_t floor = at > limit ? at - limit : 0;
  while (pos > floor) {
    const uint64_t from = std::max<uint64_t>(floor, pos >= 65536 ? pos - 65536 : 0);
    if (!ReadAt(fd, buffer, from, static_cast<size_t>(pos - from))) return at;
    const auto nl = buffer.rfind('\n');
    if (nl != std::string::npos) return from + nl + 1;
    pos = from;
  }
  return floor;
}

// The writer thread yields to the frame: a batch thread at a lower priority never preempts the
// main thread when it is woken, and waits for a free processor instead.
void YieldToTheFrame() {
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

void SyncFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

EventLog::EventLog(std::string path, bool reader, Limits limits)
    : m_Path(std::move(path)),
      m_MarkPath(m_Path + ".sent"),
      m_Reader(reader),
      m_Limits(limits),
      m_Flush(AtomicFile::FlushToDisk()) {
  m_Fd = ::open(m_Path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  uint64_t size = 0;
  if (m_Fd < 0) {
    Say(LogLevel::Warning, "Cannot open the event file " + m_Path + " (" + std::strerror(errno) + "); events are not kept.");
  } else {
    struct stat st{};
    if (::fstat(m_Fd, &st) == 0) size = static_cast<uint64_t>(st.st_size);
    std::string last;
    // A crash or a full disk may have cut the last line short: it is no event, and left in place the
    // next line would be glued onto it. The file is cut back to its last whole line.
    if (size > 0 && ReadAt(m_Fd, last, size - 1, 1) && last[0] != '\n') {
      const uint64_t keep = LineStartBefore(m_Fd, size, size);
      if (::ftruncate(m_Fd, static_cast<off_t>(keep)) == 0) {
        Say(LogLevel::Warning, "The event file ended in a line cut short (" + std::to_string(size - keep) +
                                   " bytes, from a crash or a full disk); it was removed, every line left is whole.");
        size = keep;
      } else if (WriteAll(m_Fd, "\n", 1)) {
        ++size;  // cannot cut it: it is ended instead, and stepped over when read
      }
    }
  }
  m_End = size;
  uint64_t mark = 0, seq = 0;
  {
    std::ifstream in(m_MarkPath);
    unsigned long long a = 0, b = 0;
    if (in >> a) mark = a;
    if (in >> b) seq = b;
  }
  std::string before;
  if (mark > size || (mark > 0 && (!ReadAt(m_Fd, before, mark - 1, 1) || before[0] != '\n'))) {
    Say(LogLevel::Warning, "The delivered mark does not fit the event file; all of its lines are sent again (the "
                           "intake drops those it already has).");
    mark = 0;
  }
  m_Delivered = m_MarkWritten = m_ReadCursor = mark;
  // The sequence goes on from the mark's or the last line's, whichever is later.
  uint64_t lastSeq = 0;
  if (m_Fd >= 0 && size > 0) {
    const uint64_t start = LineStartBefore(m_Fd, size - 1, 1u << 20);
    std::string line;
    if (ReadAt(m_Fd, line, start, static_cast<size_t>(size - start))) {
      const auto read = JsonReader::Parse<nlohmann::json>(line);
      const nlohmann::json j = read ? *read.value : nlohmann::json();
      if (j.is_object() && j.contains("seq") && j["seq"].is_number_unsigned()) lastSeq = j["seq"].get<uint64_t>();
    }
  }
  m_NextSeq = m_SeqWritten = std::max<uint64_t>({1, seq, lastSeq + 1});
  m_Thread = std::thread([this] { Run(); });
}

EventLog::~EventLog() {
  {
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
  if (m_Fd >= 0) ::close(m_Fd);
}

bool EventLog::IsOpen() const {
  std::lock_guard lock(m_Mutex);
  return m_Fd >= 0;
}

uint64_t EventLog::NextSeq() {
  std::lock_guard lock(m_Mutex);
  return m_NextSeq++;
}

bool EventLog::Append(const std::string& line) {
  std::string buffer;
  buffer.reserve(line.size() + 1);
  buffer += line;
  buffer += '\n';
  bool wake = false, written = false;
  {
    std::lock_guard lock(m_Mutex);
    const size_t roomLines = m_Limits.readyLines, roomBytes = m_Limits.readyBytes;
    const bool room = m_Ready.size() < roomLines && m_ReadyBytes < roomBytes;
    if (m_Fd >= 0) {
      const uint64_t phys = m_End - m_Base;
      size_t done = 0;
      while (done < buffer.size()) {
        const ssize_t n = ::write(m_Fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      written = done == buffer.size();
      if (!written) {
        const std::string why = std::strerror(errno);
        // Never leave part of a line behind: the next line would be glued onto it.
        if (done > 0 && ::ftruncate(m_Fd, static_cast<off_t>(phys)) != 0) {
          if (WriteAll(m_Fd, "\n", 1)) m_End += done + 1;  // ended instead; stepped over when read
        }
        if (!m_WriteErrorSaid) {
          m_WriteErrorSaid = true;
          Say(LogLevel::Warning, "Cannot write to the event file (" + why + "); events travel from memory while there "
                                 "is room and are not kept over a restart.");
        }
      }
    }
    if (written) {
      const uint64_t before = m_End;
      m_End += buffer.size();
      if (m_Reader && m_ReadCursor == before && room) {
        // Nothing waits in the file before it: the line is ready at once, without reading it back.
        m_ReadyBytes += line.size();
        m_Ready.push_back({line, m_End});
        m_ReadCursor = m_End;
      } else if (m_Reader) {
        wake = true;
      }
      if (m_End - m_Delivered > m_Limits.maxUndeliveredBytes) wake = true;
    } else if (m_Reader && room) {
      // Its end is the read cursor: delivering it moves the mark past nothing unread.
      m_ReadyBytes += line.size();
      m_Ready.push_back({line, m_ReadCursor});
    } else {
      ++m_Stats.notKept;
    }
  }
  if (wake) m_Wake.notify_all();
  return written;
}

std::vector<EventLog::Line> EventLog::Take(size_t maxLines, size_t maxBytes) {
  std::vector<Line> out;
  {
    std::lock_guard lock(m_Mutex);
    size_t bytes = 0;
    while (!m_Ready.empty() && out.size() < maxLines &&
           (out.empty() || bytes + m_Ready.front().text.size() + 1 <= maxBytes)) {
      bytes += m_Ready.front().text.size() + 1;
      m_ReadyBytes -= m_Ready.front().text.size();
      out.push_back(std::move(m_Ready.front()));
      m_Ready.pop_front();
    }
  }
  if (!out.empty()) m_Wake.notify_all();  // room to read more of the backlog
  return out;
}

size_t EventLog::Ready() const {
  std::lock_guard lock(m_Mutex);
  return m_Ready.size();
}

bool EventLog::Backlog() const {
  std::lock_guard lock(m_Mutex);
  return m_Reader && m_Fd >= 0 && m_ReadCursor < m_End;
}

void EventLog::MarkDelivered(uint64_t end) {
  {
    std::lock_guard lock(m_Mutex);
    if (end <= m_Delivered) return;
    m_Delivered = std::min(end, m_ReadCursor);
  }
  m_Wake.notify_all();
}

uint64_t EventLog::Delivered() const {
  std::lock_guard lock(m_Mutex);
  return m_Delivered;
}

void EventLog::WaitIdle() {
  std::unique_lock lock(m_Mutex);
  m_ForceMark = true;
  m_Wake.notify_all();
  m_Idle.wait(lock, [&] { return !m_Busy && !WorkDue(Now()); });
  m_ForceMark = false;
}

std::vector<std::pair<LogLevel, std::string>> EventLog::TakeMessages() {
  std::lock_guard lock(m_Mutex);
  return std::exchange(m_Messages, {});
}

EventLog::Stats EventLog::GetStats() const {
  std::lock_guard lock(m_Mutex);
  Stats s = m_Stats;
  s.fileBytes = m_End - m_Base;
  s.undelivered = m_End - m_Delivered;
  return s;
}

void EventLog::Say(LogLevel level, std::string text) { m_Messages.emplace_back(level, std::move(text)); }

bool EventLog::WorkDue(double now) const {
  if (m_Fd < 0) return false;
  if (now >= m_CompactRetryAt) {
    if (m_End - m_Delivered > m_Limits.maxUndeliveredBytes) return true;
    const uint64_t done = m_Delivered - m_Base;
    if (m_Reader && done >= m_Limits.compactAfterBytes && done >= m_End - m_Delivered) return true;
  }
  if (m_Reader && m_ReadCursor < m_End && m_Ready.size() < m_Limits.readyLines && m_ReadyBytes < m_Limits.readyBytes)
    return true;
  if (m_Delivered != m_MarkWritten && (m_ForceMark || m_Stop || now - m_LastMarkAt >= m_Limits.markIntervalSeconds))
    return true;
  return false;
}

void EventLog::Run() {
  YieldToTheFrame();
  std::unique_lock lock(m_Mutex);
  while (true) {
    const double now = Now();
      if (!WorkDue(now)) {
      m_Busy = false;
      m_Idle.notify_all();
      if (m_Stop) break;
      if (m_Delivered != m_MarkWritten)
        m_Wake.wait_for(lock, std::chrono::duration<double>(std::max(0.001, m_LastMarkAt + m_Limits.markIntervalSeconds - now)));
      else if (m_CompactRetryAt > now)
        m_Wake.wait_for(lock, std::chrono::duration<double>(m_CompactRetryAt - now));
      else
        m_Wake.wait(lock);
      continue;
    }
    m_Busy = true;
    const uint64_t done = m_Delivered - m_Base;
    if (now >= m_CompactRetryAt && m_End - m_Delivered > m_Limits.maxUndeliveredBytes)
      Compact(lock, true);
    else if (now >= m_CompactRetryAt && m_Reader && done >= m_Limits.compactAfterBytes && done >= m_End - m_Delivered)
      Compact(lock, false);
    else if (m_Reader && m_ReadCursor < m_End && m_Ready.size() < m_Limits.readyLines &&
             m_ReadyBytes < m_Limits.readyBytes)
      ReadAhead(lock);
    else
      WriteMark(lock);
  }
  if (m_Fd >= 0 && (m_Delivered != m_MarkWritten || m_NextSeq != m_SeqWritten)) WriteMark(lock);
}

void EventLog::ReadAhead(std::unique_lock<std::mutex>& lock) {
  const int fd = m_Fd;
  const uint64_t base = m_Base, from = m_ReadCursor;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(m_Limits.readChunkBytes, m_End - from));
  lock.unlock();
  // Only the writer thread moves the file's start, so the bytes read here stay where they are.
  std::string chunk;
  const bool ok = ReadAt(fd, chunk, from - base, want);
  std::vector<Line> lines;
  uint64_t consumed = 0, unreadable = 0;
  size_t start = 0;
  lock.lock();
  size_t roomLines = m_Limits.readyLines - std::min(m_Limits.readyLines, m_Ready.size());
  size_t roomBytes = m_Limits.readyBytes - std::min(m_Limits.readyBytes, m_ReadyBytes);
  lock.unlock();
  // Only as many lines as there is room for: the rest wait in the file.
  for (size_t nl; roomLines > 0 && roomBytes > 0 && (nl = chunk.find('\n', start)) != std::string::npos;
       start = nl + 1) {
    std::string text = chunk.substr(start, nl - start);
    consumed = nl + 1;
    // A line that is no event (glued or cut by an older build) would spoil the whole post.
    if (text.empty() || !nlohmann::json::accept(text)) {
      ++unreadable;
      continue;
    }
    --roomLines;
    roomBytes -= std::min(roomBytes, text.size());
    lines.push_back({std::move(text), from + nl + 1});
  }
  // A whole chunk without a line end is part of a line far longer than any event: stepped over.
  if (consumed == 0 && ok && want == m_Limits.readChunkBytes) {
    consumed = want;
    ++unreadable;
  }
  lock.lock();
  if (!ok && !m_ReadErrorSaid) {
    m_ReadErrorSaid = true;
    Say(LogLevel::Warning, "Cannot read the event file back (" + std::string(std::strerror(errno)) + "); its events wait.");
  }
  if (!ok && consumed == 0) {
    m_CompactRetryAt = Now() + 5;  // nothing to read now; looked at again later
    return;
  }
  for (auto& l : lines) {
    m_ReadyBytes += l.text.size();
    m_Ready.push_back(std::move(l));
  }
  m_ReadCursor = from + consumed;
  m_Stats.unreadable += unreadable;
}

void EventLog::WriteMark(std::unique_lock<std::mutex>& lock) {
  const uint64_t delivered = m_Delivered, seq = m_NextSeq;
  const std::string text = std::to_string(delivered - m_Base) + "\n" + std::to_string(seq) + "\n";
  lock.unlock();
  const auto error = AtomicFile::Write(m_MarkPath, text, 0600);
  lock.lock();
  if (error && !m_MarkErrorSaid) {
    m_MarkErrorSaid = true;
    Say(LogLevel::Warning, "Cannot keep the delivered-events mark: " + *error);
  }
  m_MarkWritten = delivered;
  m_SeqWritten = seq;
  m_LastMarkAt = Now();
}

void EventLog::Compact(std::unique_lock<std::mutex>& lock, bool trim) {
  const int oldFd = m_Fd;
  const uint64_t base = m_Base, end = m_End, delivered = m_Delivered;
  uint64_t keep = delivered;
  uint64_t dropped = 0;
  lock.unlock();
  auto fail = [&](const std::string& what, int tmpFd, const std::string& tmp) {
    const std::string why = std::strerror(errno);
    if (tmpFd >= 0) ::close(tmpFd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    lock.lock();
    Say(LogLevel::Warning, "Cannot " + what + " the event file (" + why + "); tried again later.");
    m_CompactRetryAt = Now() + 30;
  };
  if (trim) {
    // The oldest undelivered lines go, up to the first line start past the target.
    const uint64_t target = end - m_Limits.maxUndeliveredBytes * 3 / 4;
    if (target > keep) {
      std::string buffer;
      uint64_t pos = target - 1 - base;
      keep = end;
      while (pos < end - base) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(65536, end - base - pos));
        if (!ReadAt(oldFd, buffer, pos, n)) break;
        if (const auto nl = buffer.find('\n'); nl != std::string::npos) {
          keep = base + pos + nl + 1;
          break;
        }
        pos += n;
      }
      for (pos = delivered - base; pos < keep - base;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(1u << 20, keep - base - pos));
        if (!ReadAt(oldFd, buffer, pos, n)) break;
        dropped += static_cast<uint64_t>(std::count(buffer.begin(), buffer.end(), '\n'));
        pos += n;
      }
    }
  }
  std::string tmp = m_Path + ".tmp-XXXXXX";
  const int tmpFd = ::mkstemp(tmp.data());
  if (tmpFd < 0) return fail("compact", -1, "");
  if (::fchmod(tmpFd, 0600) != 0 || !CopyRange(oldFd, tmpFd, keep - base, end - base) ||
      (m_Flush && ::fsync(tmpFd) != 0))
    return fail("compact", tmpFd, tmp);
  // The mark goes to the new file's start before the file is replaced: a crash in between sends the
  // old file's lines again (the intake drops them by their ids), never skips one.
  lock.lock();
  const uint64_t seq = m_NextSeq;
  lock.unlock();
  if (auto error = AtomicFile::Write(m_MarkPath, "0\n" + std::to_string(seq) + "\n", 0600)) {
    errno = EIO;
    return fail("keep the mark of", tmpFd, tmp);
  }
  lock.lock();
  // Lines appended meanwhile follow; then the new file takes the old one's place.
  const uint64_t endNow = m_End;
  if (!CopyRange(oldFd, tmpFd, end - base, endNow - base) || ::fcntl(tmpFd, F_SETFL, O_APPEND) != 0 ||
      ::rename(tmp.c_str(), m_Path.c_str()) != 0) {
    lock.unlock();
    return fail("compact", tmpFd, tmp);
  }
  ::close(oldFd);
  m_Fd = tmpFd;
  m_Base = keep;
  m_Delivered = std::max(m_Delivered, keep);
  m_MarkWritten = keep;
  m_SeqWritten = seq;
  m_LastMarkAt = Now();
  if (m_ReadCursor < keep) m_ReadCursor = keep;
  while (keep > delivered && !m_Ready.empty() && m_Ready.front().end <= keep) {
    m_ReadyBytes -= m_Ready.front().text.size();
    m_Ready.pop_front();
  }
  ++m_Stats.compactions;
  if (trim && dropped > 0) {
    m_Stats.dropped += dropped;
    if (!m_TrimSaid) {
      m_TrimSaid = true;
      Say(LogLevel::Warning, "The event file holds more undelivered events than its cap of " +
                                 Mib(m_Limits.maxUndeliveredBytes) + "; the oldest are dropped first (" +
                                 std::to_string(dropped) + " so far, counted in the dump).");
    }
  }
  lock.unlock();
  if (m_Flush) SyncFolder(m_Path);
  lock.lock();
}
