#include "publisher/OrvaleFileWriter.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/data/AtomicFile.h"

namespace {

struct Job {
  std::string text;
  mode_t mode = 0600;
};

// One writer per process. It is made on first use and never torn down: it idles on its condition
// between writes. A process forked from one that had a writer (a crash test's child) makes its own;
// the parent's thread does not exist in the child, so its lock is never touched there.
class Writer {
 public:
  Writer() : m_Pid(::getpid()), m_Thread([this] { Run(); }) { m_Thread.detach(); }

  void Write(const std::string& path, std::string text, mode_t mode) {
    {
      std::lock_guard lock(m_Mutex);
      if (!m_Waiting.count(path)) m_Order.push_back(path);
      m_Waiting[path] = Job{std::move(text), mode};
    }
    m_Wake.notify_all();
  }
  void Flush() {
    std::unique_lock lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Waiting.empty() && !m_Busy; });
  }
  std::vector<OrvaleFileWriter::Outcome> TakeOutcomes() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_Outcomes, {});
  }
  int Waiting() {
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(m_Waiting.size()) + (m_Busy ? 1 : 0);
  }
  pid_t Pid() const { return m_Pid; }

 private:
  void Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
      m_Wake.wait(lock, [this] { return !m_Order.empty(); });
      const std::string path = m_Order.front();
      m_Order.pop_front();
      Job job = std::move(m_Waiting[path]);
      m_Waiting.erase(path);
      m_Busy = true;
      lock.unlock();
      auto error = AtomicFile::Write(path, job.text, job.mode);
      lock.lock();
      m_Busy = false;
      m_Outcomes.push_back({path, std::move(error)});
      m_Done.notify_all();
    }
  }

  pid_t m_Pid;
  std::mutex m_Mutex;
  std::condition_variable m_Wake, m_Done;
  std::deque<std::string> m_Order;  // paths with a text waiting, oldest first
  std::map<std::string, Job> m_Waiting;
  std::vector<OrvaleFileWriter::Outcome> m_Outcomes;
  bool m_Busy = false;
  std::thread m_Thread;
};

Writer* s_Writer = nullptr;

// The process's writer, made by the first write (a process that writes nothing has no thread).
Writer* TheWriter(bool make) {
  if (s_Writer && s_Writer->Pid() != ::getpid()) s_Writer = nullptr;  // the parent's, in a forked child
  if (!s_Writer && make) s_Writer = new Writer();                      // lives for the process
  return s_Writer;
}

}  // namespace

void OrvaleFileWriter::Write(const std::string& path, std::string text, mode_t mode) {
  TheWriter(true)->Write(path, std::move(text), mode);
}

void OrvaleFileWriter::Flush() {
  if (Writer* w = TheWriter(false)) w->Flush();
}

std::vector<OrvaleFileWriter::Outcome> OrvaleFileWriter::TakeOutcomes() {
  Writer* w = TheWriter(false);
  return w ? w->TakeOutcomes() : std::vector<Outcome>{};
}

int OrvaleFileWriter::Waiting() {
  Writer* w = TheWriter(false);
  return w ? w->Waiting() : 0;
}
