#pragma once
// Http: web requests that never hold the frame. A request is handed to a transport (libcurl on a
// worker thread, or a fake) and its answer waits in a queue until the start of the next frame, when
// the service hands it over on the main thread: the call is marked done and its callback runs.
//
//   auto call = Http::Get(url, {{"Authorization", "Bearer " + token}}, 5.0);
//   co_await WaitFor(call);                       // inside a routine
//   if (call->Response().Ok()) Use(call->Response().body);
//
// One service per game session; the constructor taking an Engine drains the queue at the start of
// every frame of that engine. Requests still running when the service goes are cancelled; the
// destructor does not wait for the network.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/HttpTypes.h"

class Engine;

// One request's life, seen from the main thread. `co_await WaitFor(call)` waits until IsDone().
class HttpCall {
 public:
  uint64_t Id() const { return m_Id; }
  bool IsDone() const { return m_Done; }
  // The answer; meaningful once IsDone().
  const HttpResponse& Response() const { return m_Response; }

 private:
  friend class Http;
  uint64_t m_Id = 0;
  bool m_Done = false;
  HttpResponse m_Response;
  std::function<void(const HttpResponse&)> m_OnDone;
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit Http(std::unique_ptr<HttpTransport> transport);
  Http(Engine& engine, std::unique_ptr<HttpTransport> transport);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The service of the running session (the last one made and not yet gone), or nullptr.
  static Http* Current() { return s_Current; }

  // Starts a request; returns at once. onDone (optional) runs on the main thread when the answer
  // is handed over. A URL the rules refuse (see HttpUrl) fails the same way, at the next drain.
  std::shared_ptr<HttpCall> Send(HttpRequest request, Callback onDone = {});
  // GET through the current service; with no service the call is already done with a network error.
  static std::shared_ptr<HttpCall> Get(const std::string& url,
                                       std::vector<std::pair<std::string, std::string>> headers,
                                       double timeoutSeconds, Callback onDone = {});
  // Gives a request up: it ends as a network error ("cancelled") and its callback does not run.
  void Cancel(const std::shared_ptr<HttpCall>& call);
  // Hands the waiting answers over (main thread). The engine form calls it at the start of a frame.
  void DrainAnswers();
  size_t InFlight() const { return m_Calls.size(); }
  // Blocks until an answer waits in the queue or maxSeconds have passed; true when one waits. For
  // tests and command-line tools only: the game never blocks on the network.
  bool AwaitAnswer(double maxSeconds);

 private:
  struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<uint64_t, HttpResponse>> answers;
  };

  static inline Http* s_Current = nullptr;
  Http* m_Previous = nullptr;
  std::unique_ptr<HttpTransport> m_Transport;
  std::shared_ptr<Inbox> m_Inbox = std::make_shared<Inbox>();
  std::unordered_map<uint64_t, std::shared_ptr<HttpCall>> m_Calls;
  uint64_t m_NextId = 0;
  Subscription m_FrameHook;
};
