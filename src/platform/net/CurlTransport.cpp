/*
 * Runs HTTP requests on one detached worker thread that drives libcurl's multi interface. Start
 * and Cancel queue work under the mutex and wake the worker, which swaps both queues out, opens or
 * drops transfers, lets libcurl move data and hands finished answers to the sink on its own
 * thread. A request thus goes from pending to a Transfer in running, then through Finish and
 * Deliver. Where libcurl is not usable, the same queue is answered with errors. The state lives in
 * Shared, held by transport and worker alike, so either may end first.
 */
#include "platform/net/CurlTransport.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/NetworkTransport.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Stays at one heap address, as the easy handle keeps raw pointers to it, its error buffer and its
// request body until End.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  std::string body;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// A return other than n makes libcurl abort with a write error; overCap lets Finish name the real
// reason. With a cap of 1000 and 900 bytes held, a chunk of 200 is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->request.maxBodyBytes) {
    t->overCap = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

struct CurlTransport::Shared {
  // Opened by the first request, on the thread that makes it; null when libcurl is not there.
  const CurlLibrary* lib = nullptr;
  std::mutex mutex;
  std::condition_variable finished;
  std::condition_variable wake;  // the worker without libcurl waits on this instead of the network
  std::vector<std::pair<uint64_t, HttpRequest>> pending;
  std::vector<uint64_t> cancels;
  Sink sink;
  bool stop = false;
  bool workerDone = false;
  CURLM* multi = nullptr;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> running;  // worker thread only

  // The sink is copied and then called without the lock, so it may call Start or Cancel without a
  // deadlock.
  void Deliver(uint64_t id, HttpResponse r) {
    Sink s;
    {
      std::lock_guard lock(mutex);
      s = sink;
    }
    if (s) s(id, std::move(r));
  }

  void Begin(uint64_t id, HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->easy = lib->easy_init();
    if (!t->easy) {
      HttpResponse r;
      r.networkError = true;
      r.error = "the network library could not start a request";
      Deliver(id, std::move(r));
      return;
    }
    CURL* e = t->easy;
    lib->easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    lib->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: its 3xx status comes back as the answer.
    lib->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    lib->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->request.timeoutSeconds * 1000));
    lib->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->request.timeoutSeconds * 1000));
    // Refuses an answer whose announced length is too large; WriteBody catches those that announce
    // none.
    lib->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBodyBytes));
    lib->easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    lib->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    lib->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    lib->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (t->request.method == HttpMethod::Post) {
      lib->easy_setopt(e, CURLOPT_POST, 1L);
      // libcurl does not copy these bytes. The explicit size below lets a body contain zero bytes.
      lib->easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
      lib->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    }
    for (const auto& [name, value] : t->request.headers)
      t->headers = lib->slist_append(t->headers, (name + ": " + value).c_str());
    // An Expect without a value takes out the header libcurl may add to a larger post, which would
    // hold the body back for a 100 reply.
    if (t->request.method == HttpMethod::Post) t->headers = lib->slist_append(t->headers, "Expect:");
    if (t->headers) lib->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    lib->multi_add_handle(multi, e);
    running[id] = std::move(t);
  }

  // The handle leaves the multi before its cleanup, and the headers and the Transfer go last
  // because the handle points at them. An id that is not running is ignored, as when a Cancel
  // comes after the answer.
  void End(uint64_t id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    Transfer* t = it->second.get();
    lib->multi_remove_handle(multi, t->easy);
    lib->easy_cleanup(t->easy);
    lib->slist_free_all(t->headers);
    running.erase(it);
  }

  void Finish(CURL* easy, CURLcode code) {
    Transfer* t = nullptr;
    lib->easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) return;
    HttpResponse r;
    // Checked first, as the abort from WriteBody arrives here as an ordinary write error.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
      r.networkError = true;
      r.error = "the answer is larger than " + std::to_string(t->request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
      r.networkError = true;
      r.error = t->errorText[0] ? std::string(t->errorText) : std::string(lib->easy_strerror(code));
    } else {
      long status = 0;
      lib->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = status;
      r.body = std::move(t->body);
    }
    // End frees t, so the id is copied first.
    const uint64_t id = t->id;
    End(id);
    Deliver(id, std::move(r));
  }

  // Without libcurl every request fails at once, as with no connection, and is answered from the
  // worker (never inside Start).
  void RunWithout() {
    std::unique_lock lock(mutex);
    while (!stop) {
      std::vector<std::pair<uint64_t, HttpRequest>> starts;
      starts.swap(pending);
      cancels.clear();
      lock.unlock();
      for (auto& [id, request] : starts) {
        HttpResponse r;
        r.networkError = true;
        const std::string& why = CurlLibrary::Failure();
        r.error = "the network is off: " + (why.empty() ? std::string("the network library could not start") : why);
        Deliver(id, std::move(r));
      }
      lock.lock();
      // The condition is tested under the lock before sleeping, so a request queued during the
      // deliveries is not missed.
      wake.wait(lock, [&] { return stop || !pending.empty(); });
    }
    workerDone = true;
    finished.notify_all();
  }

  // Wakes the worker for new work or the stop.
  void Wake() {
    // Callers hold the mutex, so Run cannot clear multi between the test and the call.
    if (multi)
      lib->multi_wakeup(multi);
    else
      wake.notify_all();
  }

  void Run() {
    // The network thread yields to the frame: woken by a request, it waits for a free processor
    // rather than preempting the main thread.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    // Also taken when the library loaded but multi_init failed; Failure is then empty, and
    // RunWithout uses its own text.
    if (!lib || !multi) return RunWithout();
    while (true) {
      std::vector<std::pair<uint64_t, HttpRequest>> starts;
      std::vector<uint64_t> drops;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        starts.swap(pending);
        drops.swap(cancels);
      }
      for (auto& [id, request] : starts) Begin(id, std::move(request));
      for (uint64_t id : drops) End(id);
      int stillRunning = 0;
      lib->multi_perform(multi, &stillRunning);
      int left = 0;
      // The handle and code are passed by value because msg is no longer valid once Finish removes
      // the handle.
      while (CURLMsg* msg = lib->multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      // A wakeup sent before the poll begins makes it return at once, so work queued since the
      // swap does not wait out the 200 ms.
      lib->multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // End erases from running, so the ids are collected first. These requests get no answer.
    std::vector<uint64_t> ids;
    for (auto& [id, t] : running) ids.push_back(id);
    for (uint64_t id : ids) End(id);
    CURLM* gone = nullptr;
    {
      std::lock_guard lock(mutex);
      gone = std::exchange(multi, nullptr);  // nobody wakes a freed handle
    }
    lib->multi_cleanup(gone);
    std::lock_guard lock(mutex);
    workerDone = true;
    finished.notify_all();
  }
};

// Nothing is loaded or started until the first request: a game that never talks to a backend
// never opens libcurl.
CurlTransport::CurlTransport() : m_Shared(std::make_shared<Shared>()) {}

CurlTransport::~CurlTransport() {
  if (!m_Started) return;
  // wait_for lets go of the mutex while it waits, which the worker needs to see stop and to set
  // workerDone.
  std::unique_lock lock(m_Shared->mutex);
  m_Shared->stop = true;
  m_Shared->sink = nullptr;
  m_Shared->Wake();
  // The worker normally ends within a moment; one stuck in a name lookup is not waited for (it
  // holds its own share of the state and ends by itself).
  m_Shared->finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return m_Shared->workerDone; });
}

void CurlTransport::SetSink(Sink sink) {
  std::lock_guard lock(m_Shared->mutex);
  m_Shared->sink = std::move(sink);
}

// lib and multi are set before the thread exists, so the worker can read them without the lock.
void CurlTransport::StartWorker() {
  m_Started = true;
  m_Shared->lib = CurlLibrary::Get();
  if (m_Shared->lib) m_Shared->multi = m_Shared->lib->multi_init();
  std::thread([shared = m_Shared] { shared->Run(); }).detach();
}

void CurlTransport::Start(uint64_t id, HttpRequest request) {
  if (!m_Started) StartWorker();
  std::lock_guard lock(m_Shared->mutex);
  m_Shared->pending.emplace_back(id, std::move(request));
  m_Shared->Wake();
}

// A request still queued is removed here; one already running is closed by the worker, and its
// answer may still arrive if it finishes first.
void CurlTransport::Cancel(uint64_t id) {
  if (!m_Started) return;  // nothing was ever started
  std::lock_guard lock(m_Shared->mutex);
  std::erase_if(m_Shared->pending, [&](const auto& p) { return p.first == id; });
  m_Shared->cancels.push_back(id);
  m_Shared->Wake();
}

std::unique_ptr<HttpTransport> MakeNetworkTransport() { return std::make_unique<CurlTransport>(); }
