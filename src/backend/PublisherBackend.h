#pragma once
// PublisherBackend: a stand-in for the game maker's backend, for tests and for watching the
// publisher layer work on a desktop. It listens on 127.0.0.1 only and serves
//
//   GET  /mobile/info                        {"ts_int": <seconds since 1970 UTC>}
//   GET  /mobile/configs/<gameId>/<version>  the configuration document, read from the configs
//                                            folder: <dir>/<gameId>/<version>.json, else
//                                            <dir>/GameConfig_<gameId>_<version>; 404 when absent
//   POST /mobile/events                      the event intake: a JSON array of event lines
//                                            ({"id", "seq", "name", "event", "fps", "time"});
//                                            answers 200 {"accepted": <lines>, "duplicates": <n>}
//
// Every request must carry "Authorization: Bearer <token>" with the configured token (401
// otherwise). A body over the limit is refused with 413, one that is not a JSON array (or nests
// too deep, see IntakeBody) with 400. A line whose "id" the intake already has is taken but not
// kept again, and counted as a duplicate. Each request is logged as one whole line (method, path,
// status, whether it was authorised) and recorded before it is answered; the token itself is never
// logged. What is kept of the requests and events is bounded (the oldest go first); the counts
// cover everything. Faults can be injected for all paths or those under a prefix: 404, 500, a 200
// with a garbage body, a 200 with an oversized body, a delay before answering, a refused
// connection, a connection reset, a redirect. A refusal limited to a path cannot refuse the
// connection (the path is known only once it is open): it closes it at once, unanswered, as a reset.
//
//   PublisherBackend backend;
//   BackendOptions o; o.token = "..."; o.faults = {BackendFault::Parse("500").value()};
//   if (!backend.Start(o, &error)) ...;
//   std::string url = backend.Url();   // "http://127.0.0.1:<port>"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BackendFault {
  enum class Kind { NotFound, ServerError, Garbage, Oversized, Delay, Refuse, Reset, Redirect };
  Kind kind = Kind::ServerError;
  int delayMs = 0;          // Delay only
  std::string pathPrefix;   // empty: every path

  // "404", "500", "garbage", "oversized", "delay=N" (milliseconds), "refuse", "reset", "redirect"
  // (a 302 to another host, which clients must not follow); any of them
  // may end in "@/path/prefix". Nothing for an unknown text.
  static std::optional<BackendFault> Parse(const std::string& text);
};

struct BackendOptions {
  int port = 0;                 // 0: any free port
  std::string configsDir;       // where configuration documents are read; empty: none served
  std::string token;            // the bearer token every request must carry; must not be empty
  std::vector<BackendFault> faults;
  int64_t fixedTime = 0;        // /mobile/info answers this instead of the clock when not 0
  size_t oversizedBytes = 8 << 20;
  size_t maxBodyBytes = 4u << 20;     // a longer request body is refused with 413
  size_t keptRequests = 10000;        // request records kept (the oldest go first)
  size_t keptEvents = 100000;         // events kept
  size_t keptIds = 200000;            // event ids remembered to drop duplicates
  // Where request lines go, one whole line at a time; by default standard error. A request is
  // recorded and logged before it is answered.
  std::function<void(const std::string&)> log;
};

// One request as the backend saw it (for tests): never holds the token.
struct BackendRequest {
  std::string method, path;
  int status = 0;
  bool authorized = false;
  std::string fault;  // the fault that answered it, if any
};

class PublisherBackend {
 public:
  PublisherBackend();
  ~PublisherBackend();
  PublisherBackend(const PublisherBackend&) = delete;
  PublisherBackend& operator=(const PublisherBackend&) = delete;

  // Binds 127.0.0.1 and starts serving on a thread of its own. False with a message on failure.
  bool Start(const BackendOptions& options, std::string* error = nullptr);
  // Stops serving; requests being delayed are answered at once. Safe to call twice.
  void Stop();
  // Blocks until Stop() is called from another thread (the `pumped backend` command).
  void Wait();

  int Port() const;
  std::string Url() const;

  // Faults can change while the backend runs (not refuse / reset, which decide how it listens).
  void SetFaults(std::vector<BackendFault> faults);

  // What arrived so far (the last keptRequests of it).
  std::vector<BackendRequest> Requests() const;
  // The events posted to the intake and kept (duplicates not), each as compact text; the last
  // keptEvents of them.
  std::vector<std::string> ReceivedEvents() const;
  struct Counts {
    uint64_t requests = 0;    // every request recorded
    uint64_t events = 0;      // events taken, duplicates not counted
    uint64_t duplicates = 0;  // lines refused because their id had been taken before
  };
  Counts GetCounts() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_Impl;
};
