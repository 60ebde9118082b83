#pragma once
// HttpUrl: the URL rules of the HTTP service and the encoding of query values.
#include <optional>
#include <string>

class HttpUrl {
 public:
  // Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
  static std::string EncodeQueryValue(const std::string& value);
  // Why the service refuses this URL, or nothing when it may be used: only http and https, a host
  // is required, no user name or password in it, and plain http only to this machine.
  static std::optional<std::string> Refusal(const std::string& url);
  // Whether host names this machine: 127.0.0.0/8, ::1 or localhost.
  static bool IsLoopbackHost(const std::string& host);
};
