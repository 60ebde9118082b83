#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/core/Log.h"

namespace {
std::once_flag g_Once;
CurlLibrary g_Library;
const CurlLibrary* g_Ready = nullptr;
std::string g_Failure;
std::atomic<bool> g_Loaded{false};

// The soname of libcurl's ABI 4, which every libcurl since 7.16 keeps. $PUMPED_LIBCURL names another
// file (a test points it at one that is not there, to see the game run on without the network).
const char* LibraryName() {
  const char* named = std::getenv("PUMPED_LIBCURL");
  return named && *named ? named : "libcurl.so.4";
}

template <class F>
bool Take(void* handle, const char* name, F& into, std::string& missing) {
  into = reinterpret_cast<F>(dlsym(handle, name));
  if (!into && missing.empty()) missing = name;
  return into != nullptr;
}

void Open() {
  const char* name = LibraryName();
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    g_Failure = std::string("the network library ") + name + " could not be loaded (" + (why ? why : "no reason given") + ")";
  } else {
    CurlLibrary& c = g_Library;
    std::string missing;
    Take(handle, "curl_global_init", c.global_init, missing);
    Take(handle, "curl_easy_init", c.easy_init, missing);
    Take(handle, "curl_easy_setopt", c.easy_setopt, missing);
    Take(handle, "curl_easy_getinfo", c.easy_getinfo, missing);
    Take(handle, "curl_easy_cleanup", c.easy_cleanup, missing);
    Take(handle, "curl_easy_strerror", c.easy_strerror, missing);
    Take(handle, "curl_slist_append", c.slist_append, missing);
    Take(handle, "curl_slist_free_all", c.slist_free_all, missing);
    Take(handle, "curl_multi_init", c.multi_init, missing);
    Take(handle, "curl_multi_add_handle", c.multi_add_handle, missing);
    Take(handle, "curl_multi_remove_handle", c.multi_remove_handle, missing);
    Take(handle, "curl_multi_perform", c.multi_perform, missing);
    Take(handle, "curl_multi_info_read", c.multi_info_read, missing);
    Take(handle, "curl_multi_poll", c.multi_poll, missing);
    Take(handle, "curl_multi_wakeup", c.multi_wakeup, missing);
    Take(handle, "curl_multi_cleanup", c.multi_cleanup, missing);
    Take(handle, "curl_url", c.url, missing);
    Take(handle, "curl_url_set", c.url_set, missing);
    Take(handle, "curl_url_get", c.url_get, missing);
    Take(handle, "curl_url_cleanup", c.url_cleanup, missing);
    Take(handle, "curl_free", c.free, missing);
    if (!missing.empty()) {
      // An older libcurl than the game was built against (curl_multi_poll came with 7.66).
      g_Failure = std::string("the network library ") + name + " is too old (it has no " + missing + ")";
      dlclose(handle);
    } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      g_Failure = std::string("the network library ") + name + " could not start";
    } else {
      // Kept open for the rest of the process: transports and their workers come and go.
      g_Ready = &g_Library;
      g_Loaded = true;
    }
  }
  if (!g_Ready) Log::Warning("Network: " + g_Failure + "; the game runs with the network off.");
}
}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  std::call_once(g_Once, Open);
  return g_Ready;
}

const std::string& CurlLibrary::Failure() {
  static const std::string none;
  return g_Loaded ? none : g_Failure;
}

bool CurlLibrary::Loaded() { return g_Loaded; }
