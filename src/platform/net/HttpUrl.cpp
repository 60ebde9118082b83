/*
 * Decides whether a URL may be used and percent-encodes query values. Refusal takes the scheme,
 * host and credentials from libcurl's URL parser, or from a scan of the text where libcurl is
 * absent, and both ways put a plain http host through the same loopback test. A refusal comes back
 * as its reason, an accepted URL as an empty optional.
 */
#include "platform/net/HttpUrl.h"

#include <arpa/inet.h>
#if !defined(__EMSCRIPTEN__)
#include "platform/net/CurlLibrary.h"
#define PUMPED_URLS_BY_CURL 1
#endif

#include <algorithm>
#include <cctype>
#include <memory>

std::string HttpUrl::EncodeQueryValue(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Read as unsigned, bytes above 127 stay positive, which isalnum and the digit lookup below both
  // need.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // One byte becomes three characters: '/' is 0x2F, so its halves 2 and 15 give "%2F".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool HttpUrl::IsLoopbackHost(const std::string& hostIn) {
  std::string host = hostIn;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost") return true;
  // URLs write IPv6 hosts in brackets, which inet_pton does not take: "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

namespace {
// Where there is no libcurl (the browser build, or a desktop without it, where nothing goes out
// anyway) the same questions are asked of the URL's text:
// scheme://[user[:password]@]host[:port][/path...].
std::optional<std::string> RefusalByText(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "not a valid URL";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "not a valid URL";
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (scheme != "http" && scheme != "https") return "only http and https are used";
  const size_t start = colon + 3;
  const size_t stop = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
  for (char c : authority)
    if (static_cast<unsigned char>(c) <= ' ') return "not a valid URL";
  // Only the part before the first '/', '?' or '#' is searched, so an '@' in a path or query is
  // accepted.
  if (authority.find('@') != std::string::npos) return "credentials do not travel in URLs";
  std::string host = authority;
  // The colons inside an IPv6 host are not port marks, so it is cut after the bracket:
  // "[::1]:8080" gives "[::1]", while "localhost:8080" is cut at its last colon.
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string::npos) return "not a valid URL";
    host = host.substr(0, close + 1);
  } else if (const size_t port = host.rfind(':'); port != std::string::npos) {
    host = host.substr(0, port);
  }
  if (host.empty()) return "the URL names no host";
  if (scheme == "http" && !HttpUrl::IsLoopbackHost(host)) return "plain http is used only to this machine";
  return std::nullopt;
}
}  // namespace

#if PUMPED_URLS_BY_CURL
// On the desktop the URL is read by the library that will carry the request, so that what is checked
// is what is sent.
std::optional<std::string> HttpUrl::Refusal(const std::string& url) {
  const CurlLibrary* lib = CurlLibrary::Get();
  if (!lib) return RefusalByText(url);
  // The handle is released on every return below through the library's own cleanup function.
  std::unique_ptr<CURLU, void (*)(CURLU*)> u(lib->url(), lib->url_cleanup);
  if (!u || lib->url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "not a valid URL";
  // Copies one part of the parsed URL and hands libcurl's string back to libcurl's free; a part
  // the URL lacks comes back empty, which is how missing credentials are told.
  auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* text = nullptr;
    if (lib->url_get(u.get(), which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string s(text);
    lib->free(text);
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
#else
std::optional<std::string> HttpUrl::Refusal(const std::string& url) { return RefusalByText(url); }
#endif
