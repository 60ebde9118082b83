/*
 * Checks URLs before the service sends them and encodes query values. Refusal lets libcurl's URL
 * parser split the address, then tests the parts in turn and returns the first reason found; its
 * plain-http rule rests on IsLoopbackHost.
 */
#include "platform/net/HttpUrl.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

std::string HttpUrl::EncodeQueryValue(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Each byte is encoded by itself, high half first: "/" is 47, so 47 >> 4 is 2, 47 & 15 is
      // 15, and the result is %2F.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Nothing is looked up: a name other than localhost gives false, even if it resolves to this
// machine.
bool HttpUrl::IsLoopbackHost(const std::string& hostIn) {
  std::string host = hostIn;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost") return true;
  // inet_pton takes no brackets, so "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::optional<std::string> HttpUrl::Refusal(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "not a valid URL";
  auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* text = nullptr;
    if (curl_url_get(u.get(), which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    // Copied first, because libcurl's string must be released with curl_free.
    std::string s(text);
    curl_free(text);
    return s;
  };
  const auto scheme = part(CURLUPART_SCHEME);
  const auto host = part(CURLUPART_HOST);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return "only http and https are used";
  if (!host || host->empty()) return "the URL names no host";
  if (part(CURLUPART_USER) || part(CURLUPART_PASSWORD)) return "credentials do not travel in URLs";
  if (*scheme == "http" && !IsLoopbackHost(*host)) return "plain http is used only to this machine";
  return std::nullopt;
}
