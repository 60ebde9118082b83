#include "platform/net/FetchTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpUrl.h"

// What the callbacks of requests still in flight share with the transport; it outlives the
// transport while any request runs, so a late answer finds it and is dropped.
struct FetchTransport::Shared {
  Sink sink;
  bool alive = true;
  struct Running {
    uint64_t id;
    size_t maxBodyBytes;
    std::shared_ptr<Shared> shared;
    std::vector<std::string> headerText;  // storage of the header strings
    std::vector<const char*> headers;     // name, value, ..., nullptr
    std::string body;
    bool closing = false;  // closed by us: the close's own error callback is not an answer
  };
  std::unordered_map<uint64_t, emscripten_fetch_t*> running;
};

namespace {

using Running = FetchTransport::Shared::Running;

// Closes a fetch and frees its record; closing one still in flight aborts it and calls its error
// callback once more, which `closing` turns away.
void CloseAndFree(emscripten_fetch_t* fetch) {
  auto* run = static_cast<Running*>(fetch->userData);
  run->closing = true;
  emscripten_fetch_close(fetch);
  delete run;
}

void Deliver(emscripten_fetch_t* fetch, bool failed) {
  auto* run = static_cast<Running*>(fetch->userData);
  if (run->closing) return;
  std::shared_ptr<FetchTransport::Shared> shared = run->shared;
  HttpResponse r;
  if (failed && fetch->status == 0) {
    r.networkError = true;
    r.error = "the request failed in the browser (refused, timed out or not allowed)";
  } else if (size_t(fetch->numBytes) > run->maxBodyBytes) {
    r.networkError = true;
    r.error = "the answer is larger than " + std::to_string(run->maxBodyBytes) + " bytes";
  } else {
    r.status = long(fetch->status);
    r.body.assign(fetch->data, size_t(fetch->numBytes));
  }
  const uint64_t id = run->id;
  shared->running.erase(id);
  CloseAndFree(fetch);
  if (shared->alive && shared->sink) shared->sink(id, std::move(r));
}

void OnSuccess(emscripten_fetch_t* fetch) { Deliver(fetch, false); }
void OnError(emscripten_fetch_t* fetch) { Deliver(fetch, true); }

}  // namespace

FetchTransport::FetchTransport() : m_Shared(std::make_shared<Shared>()) {}

FetchTransport::~FetchTransport() {
  m_Shared->alive = false;
  auto running = std::move(m_Shared->running);
  for (auto& [id, fetch] : running) CloseAndFree(fetch);
}

void FetchTransport::SetSink(Sink sink) { m_Shared->sink = std::move(sink); }

void FetchTransport::Start(uint64_t id, HttpRequest request) {
  if (std::optional<std::string> why = HttpUrl::Refusal(request.url)) {
    // Answered after this call returns, as every answer is.
    struct Refused {
      std::shared_ptr<Shared> shared;
      uint64_t id;
      std::string why;
    };
    emscripten_async_call(
        [](void* arg) {
          std::unique_ptr<Refused> r(static_cast<Refused*>(arg));
          HttpResponse response;
          response.networkError = true;
          response.error = r->why;
          if (r->shared->alive && r->shared->sink) r->shared->sink(r->id, std::move(response));
        },
        new Refused{m_Shared, id, *why}, 0);
    return;
  }
  auto* run = new Shared::Running{id, request.maxBodyBytes, m_Shared, {}, {}, std::move(request.body)};
  for (auto& [name, value] : request.headers) {
    run->headerText.push_back(name);
    run->headerText.push_back(value);
  }
  for (const std::string& text : run->headerText) run->headers.push_back(text.c_str());
  run->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = unsigned(request.timeoutSeconds * 1000);
  attr.requestHeaders = run->headers.data();
  if (request.method == HttpMethod::Post) {
    attr.requestData = run->body.data();
    attr.requestDataSize = run->body.size();
  }
  attr.userData = run;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
  if (fetch) m_Shared->running[id] = fetch;
}

void FetchTransport::Cancel(uint64_t id) {
  auto it = m_Shared->running.find(id);
  if (it == m_Shared->running.end()) return;
  emscripten_fetch_t* fetch = it->second;
  m_Shared->running.erase(it);
  CloseAndFree(fetch);
}

std::unique_ptr<HttpTransport> MakeNetworkTransport() { return std::make_unique<FetchTransport>(); }
