#pragma once
// The request and answer records of the HTTP service (see Http.h).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  // Absolute URL. https anywhere; plain http only to this machine (127.0.0.0/8, ::1, localhost).
  // Query values must already be percent-encoded (HttpUrl::EncodeQueryValue).
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::string body;                                          // POST only
  double timeoutSeconds = 5;
  // Answers with a longer body fail with a network-level error; nothing past the cap is kept.
  size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
  // True when no HTTP answer was read: refused, reset, time-out, TLS failure, a body over the cap,
  // a URL the service will not use, or the request was cancelled. `error` then says why.
  bool networkError = false;
  std::string error;
  long status = 0;  // the HTTP status when networkError is false
  std::string body;

  bool Ok() const { return !networkError && status == 200; }
};
