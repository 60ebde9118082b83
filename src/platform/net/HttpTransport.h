#pragma once
// HttpTransport: what carries requests for the HTTP service. The real one runs libcurl on a worker
// thread; the fake one answers from a function (tests, the sim, runs with the network off).
#include <cstdint>
#include <functional>

#include "platform/net/HttpTypes.h"

class HttpTransport {
 public:
  // Where finished requests go. May be called from any thread, at most once per request id.
  using Sink = std::function<void(uint64_t id, HttpResponse response)>;

  virtual ~HttpTransport() = default;
  virtual void SetSink(Sink sink) = 0;
  // Takes a request; returns at once. The answer reaches the sink later (never inside this call).
  virtual void Start(uint64_t id, HttpRequest request) = 0;
  // Gives up a request; no answer for it reaches the sink afterwards. Unknown ids are ignored.
  virtual void Cancel(uint64_t id) = 0;
};
