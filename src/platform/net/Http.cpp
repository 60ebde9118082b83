/*
 * Gives each request an id, keeps its call in a map and lets the transport post the answer to a
 * mutex-guarded inbox. DrainAnswers later matches answers to calls by id and runs the callbacks.
 * Only the inbox is locked, so the map and the calls belong to the main thread.
 */
#include "platform/net/Http.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpUrl.h"

Http::Http(std::unique_ptr<HttpTransport> transport) : m_Previous(s_Current), m_Transport(std::move(transport)) {
  // The sink holds the inbox weakly: an answer that comes after the service is gone finds no inbox
  // and is dropped.
  std::weak_ptr<Inbox> inbox = m_Inbox;
  m_Transport->SetSink([inbox](uint64_t id, HttpResponse response) {
    if (auto box = inbox.lock()) {
      std::lock_guard lock(box->mutex);
      box->answers.emplace_back(id, std::move(response));
      box->arrived.notify_all();
    }
  });
  s_Current = this;
}

Http::Http(Engine& engine, std::unique_ptr<HttpTransport> transport) : Http(std::move(transport)) {
  m_FrameHook = engine.AddPhaseHook(FramePhase::Input, [this] { DrainAnswers(); });
}

Http::~Http() {
  m_FrameHook.Reset();
  for (auto& [id, call] : m_Calls) m_Transport->Cancel(id);
  m_Calls.clear();
  m_Transport.reset();  // the transport lets its worker go without waiting for the network
  if (s_Current == this) s_Current = m_Previous;
}

std::shared_ptr<HttpCall> Http::Send(HttpRequest request, Callback onDone) {
  auto call = std::make_shared<HttpCall>();
  call->m_Id = ++m_NextId;
  call->m_OnDone = std::move(onDone);
  m_Calls[call->m_Id] = call;
  if (auto refusal = HttpUrl::Refusal(request.url)) {
    // The refusal goes through the inbox like a real answer, so onDone never runs inside Send.
    HttpResponse r;
    r.networkError = true;
    r.error = "Refused URL: " + *refusal;
    std::lock_guard lock(m_Inbox->mutex);
    m_Inbox->answers.emplace_back(call->m_Id, std::move(r));
    return call;
  }
  m_Transport->Start(call->m_Id, std::move(request));
  return call;
}

std::shared_ptr<HttpCall> Http::Get(const std::string& url, std::vector<std::pair<std::string, std::string>> headers,
                                    double timeoutSeconds, Callback onDone) {
  // Here onDone is dropped without running, and the id stays 0, which Send does not give out
  // because its ids start at 1.
  if (!s_Current) {
    auto call = std::make_shared<HttpCall>();
    call->m_Done = true;
    call->m_Response.networkError = true;
    call->m_Response.error = "There is no network service in this run.";
    return call;
  }
  HttpRequest request;
  request.url = url;
  request.headers = std::move(headers);
  request.timeoutSeconds = timeoutSeconds;
  return s_Current->Send(std::move(request), std::move(onDone));
}

void Http::Cancel(const std::shared_ptr<HttpCall>& call) {
  if (!call || call->m_Done) return;
  auto it = m_Calls.find(call->m_Id);
  if (it == m_Calls.end()) return;
  m_Transport->Cancel(call->m_Id);
  // An answer may already wait in the inbox; with the id out of the map, DrainAnswers skips it.
  m_Calls.erase(it);
  call->m_Done = true;
  call->m_Response = {};
  call->m_Response.networkError = true;
  call->m_Response.error = "cancelled";
  call->m_OnDone = nullptr;
}

void Http::DrainAnswers() {
  std::deque<std::pair<uint64_t, HttpResponse>> answers;
  {
    std::lock_guard lock(m_Inbox->mutex);
    // Swapping the queue out frees the mutex before callbacks run. A callback may then call Send,
    // which locks it for a refused URL, and that answer waits for the next drain.
    answers.swap(m_Inbox->answers);
  }
  for (auto& [id, response] : answers) {
    auto it = m_Calls.find(id);
    if (it == m_Calls.end()) continue;  // cancelled meanwhile
    std::shared_ptr<HttpCall> call = std::move(it->second);
    m_Calls.erase(it);
    call->m_Response = std::move(response);
    call->m_Done = true;
    if (auto onDone = std::move(call->m_OnDone)) Engine::Guard([&] { onDone(call->m_Response); });
  }
}

// Leaves the queue as it is, so it keeps returning true until DrainAnswers runs.
bool Http::AwaitAnswer(double maxSeconds) {
  std::unique_lock lock(m_Inbox->mutex);
  return m_Inbox->arrived.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                   [&] { return !m_Inbox->answers.empty(); });
}
