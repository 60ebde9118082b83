#pragma once
// CurlLibrary: libcurl, opened by name when the game first needs the network rather than linked.
// A game without a backend never asks, so it never loads libcurl, nor the TLS, HTTP/2, SSH and
// name-lookup libraries that come with it (some 45 libraries and 7 MB of memory at start).
// Where libcurl cannot be opened the log says so once and every request fails as with no network.
//
// Only the transport and the URL check of this folder use it; the rest of the game sees Http.
#define CURL_DISABLE_TYPECHECK 1  // the calls go through pointers, not the type-checking macros
#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_free) free = nullptr;

  // The library, opened and initialised once for the process on the first call (from any thread);
  // null when it cannot be opened, which the first call writes to the log.
  static const CurlLibrary* Get();
  // Why Get() is null ("" while it is not).
  static const std::string& Failure();
  // Whether libcurl has been opened in this process (a start without a backend never opens it).
  static bool Loaded();
};
