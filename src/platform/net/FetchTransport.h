#pragma once
// FetchTransport: requests carried by the browser's fetch (the web build). The browser runs them
// beside the page and calls back on the main thread between frames; the body cap and the time-out
// hold as with libcurl, and a cancelled request's answer is dropped. The browser, not we, checks TLS
// and follows no redirect the page has not allowed; what a page may reach is the browser's rule.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/net/HttpTransport.h"

class FetchTransport : public HttpTransport {
 public:
  FetchTransport();
  ~FetchTransport() override;

  void SetSink(Sink sink) override;
  void Start(uint64_t id, HttpRequest request) override;
  void Cancel(uint64_t id) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> m_Shared;
};
