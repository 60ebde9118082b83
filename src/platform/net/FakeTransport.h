#pragma once
// FakeTransport: answers requests from a function instead of the network, for tests and for runs
// that must not touch the network (the sim). With no function every request fails as if the
// network were off. Answers are handed to the service's queue at once, so they arrive at the next
// drain, as a real answer would at the earliest.
#include <functional>
#include <utility>
#include <vector>

#include "platform/net/HttpTransport.h"

class FakeTransport : public HttpTransport {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  explicit FakeTransport(Handler handler = {}) : m_Handler(std::move(handler)) {}

  void SetSink(Sink sink) override { m_Sink = std::move(sink); }
  void Start(uint64_t id, HttpRequest request) override;
  void Cancel(uint64_t) override {}

  // Every request seen, in order.
  const std::vector<HttpRequest>& Requests() const { return m_Requests; }

 private:
  Handler m_Handler;
  Sink m_Sink;
  std::vector<HttpRequest> m_Requests;
};
