/*
 * Records each request, then answers it before Start returns, from the handler or with a network
 * error.
 */
#include "platform/net/FakeTransport.h"

void FakeTransport::Start(uint64_t id, HttpRequest request) {
  m_Requests.push_back(request);
  HttpResponse r;
  if (m_Handler) {
    r = m_Handler(request);
  } else {
    r.networkError = true;
    r.error = "the network is off in this run";
  }
  // A body of exactly maxBodyBytes still passes.
  if (!r.networkError && r.body.size() > request.maxBodyBytes) {
    r = {};
    r.networkError = true;
    r.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  }
  if (m_Sink) m_Sink(id, std::move(r));
}
