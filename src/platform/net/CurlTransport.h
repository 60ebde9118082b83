#pragma once
// CurlTransport: requests carried by libcurl on one worker thread, many at a time. TLS peers are
// verified, redirects are not followed (a 3xx comes back as it is), bodies over the request's cap
// fail, and a request past its time-out fails. Going away cancels what is still running; if the
// worker is stuck inside the network library it is left to finish on its own, so exit never waits.
// libcurl is opened and the worker started by the first request (see CurlLibrary.h); without
// libcurl every request fails at once, as with no connection.
#include <memory>

#include "platform/net/HttpTransport.h"

class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;

  void SetSink(Sink sink) override;
  void Start(uint64_t id, HttpRequest request) override;
  void Cancel(uint64_t id) override;

  struct Shared;

 private:
  void StartWorker();
  std::shared_ptr<Shared> m_Shared;
  bool m_Started = false;  // Start, Cancel and the destructor come from one thread
};
