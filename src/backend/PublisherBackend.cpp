/*
 * Runs a loopback HTTP server that answers time, configuration and event posts, and can be told to
 * misbehave. A request passes the origin check, then the faults, then the token check, and then
 * reaches its route; it is recorded and logged as its answer goes out. Resets and refusals happen
 * below HTTP, so Start picks one of three set-ups: the server alone, a bare socket without a
 * server, or a front socket whose relays hand connections to the server on an inner port. The
 * fault list, the records and the relay count are shared between threads under one mutex. Stop
 * ends the threads in a fixed order and must finish before the state is destroyed.
 */
#include "backend/PublisherBackend.h"

#include "platform/net/HttpUrl.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_set>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "backend/IntakeBody.h"

namespace {

// The text used in the log and in the X-Backend-Fault header. It leaves out the path prefix, and a
// delay is written with '=' even if it was given with ':'.
std::string FaultName(const BackendFault& f) {
  switch (f.kind) {
    case BackendFault::Kind::NotFound: return "404";
    case BackendFault::Kind::ServerError: return "500";
    case BackendFault::Kind::Garbage: return "garbage";
    case BackendFault::Kind::Oversized: return "oversized";
    case BackendFault::Kind::Delay: return "delay=" + std::to_string(f.delayMs);
    case BackendFault::Kind::Refuse: return "refuse";
    case BackendFault::Kind::Reset: return "reset";
    case BackendFault::Kind::Redirect: return "redirect";
  }
  return "?";
}

// False when expected is empty, so an unset token cannot be matched by an empty one. Otherwise the
// XOR of each byte pair is gathered in diff, which stays 0 just when the strings are equal.
bool SameSecret(const std::string& given, const std::string& expected) {
  // Compares every byte, so the time taken tells nothing about how much of the token matched.
  if (expected.empty() || given.size() != expected.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Exactly 32 digits or lower-case letters a to f; upper case is refused. The id becomes part of a
// file path, so this check has to come before ReadFile.
bool IsGameId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Without slashes and without "..", the text cannot lead out of the configuration directory:
// "1.0.2-b3" passes, "1..2" does not. The cast is needed because isalnum is undefined for negative
// char values.
bool IsVersionText(const std::string& s) {
  if (s.empty() || s.size() > 64 || s.find("..") != std::string::npos) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

// Reads KIND or KIND@PATH. "delay=250@/mobile" gives a delay of 250 ms for paths that start with
// "/mobile"; without '@' the prefix stays empty, which matches each path. "500@" is refused, since
// a prefix has to begin with '/'.
std::optional<BackendFault> BackendFault::Parse(const std::string& textIn) {
  BackendFault f;
  std::string text = textIn;
  if (auto at = text.find('@'); at != std::string::npos) {
    f.pathPrefix = text.substr(at + 1);
    text = text.substr(0, at);
    if (f.pathPrefix.empty() || f.pathPrefix[0] != '/') return std::nullopt;
  }
  if (text == "404") f.kind = Kind::NotFound;
  else if (text == "500") f.kind = Kind::ServerError;
  else if (text == "garbage") f.kind = Kind::Garbage;
  else if (text == "oversized") f.kind = Kind::Oversized;
  else if (text == "refuse") f.kind = Kind::Refuse;
  else if (text == "reset") f.kind = Kind::Reset;
  else if (text == "redirect") f.kind = Kind::Redirect;
  else if (text.rfind("delay=", 0) == 0 || text.rfind("delay:", 0) == 0) {
    f.kind = Kind::Delay;
    // Both spellings, "delay=" and "delay:", are six characters long.
    const std::string n = text.substr(6);
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), f.delayMs);
    // The number must fill the rest of the text: "delay=" and "delay=5x" are refused, as are
    // negative and overflowing values.
    if (ec != std::errc() || p != n.data() + n.size() || f.delayMs < 0) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return f;
}

namespace {
// Closes a connection so that the peer sees a reset, not an orderly end.
void ResetClose(int fd) {
  // Linger switched on with zero seconds makes close drop unsent data and send a reset.
  linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(fd);
}

// send may take fewer bytes than offered, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a vanished peer into a false return, where SIGPIPE would end the process.
bool SendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
}  // namespace

// The state behind the public class. The mutex guards faults, requests, events, seenIds, idOrder,
// counts and relaysRunning once threads run; logMutex is separate, so writing a line does not hold
// up other requests.
struct PublisherBackend::Impl {
  BackendOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  int rawSocket = -1;  // refuse / reset faults: a socket of our own in front of (or instead of) the server
  int innerPort = 0;   // the HTTP server's own port while a front socket takes the connections
  std::thread frontThread;  // takes the connections of the front socket
  int relaysRunning = 0;     // connections being relayed (guarded by mutex)
  std::condition_variable relayDone;
  // Atomic because the accept and relay loops read it without the mutex. Stop still sets it under
  // the mutex, for the sake of those waiting on wake.
  std::atomic<bool> stopping{false};
  bool running = false;

  mutable std::mutex mutex;
  std::mutex logMutex;  // one request line at a time, whole
  // Signalled by Stop; it ends running delay faults early and releases Wait.
  std::condition_variable wake;
  std::vector<BackendFault> faults;
  std::deque<BackendRequest> requests;
  std::deque<std::string> events;
  std::unordered_set<std::string> seenIds;
  // The ids of seenIds in order of arrival, so that the oldest can be forgotten first. The two
  // must change together.
  std::deque<std::string> idOrder;
  PublisherBackend::Counts counts;

  void LogLine(const std::string& line) {
    std::lock_guard lock(logMutex);
    if (options.log) {
      options.log(line);
    } else {
      const std::string whole = line + "\n";
      std::fwrite(whole.data(), 1, whole.size(), stderr);
      std::fflush(stderr);
    }
  }

  // The line is built before r is moved into the list, and written after the mutex is released, so
  // a log callback may itself call Requests or GetCounts. The list keeps the newest keptRequests
  // entries, while counts.requests goes on counting.
  void Record(BackendRequest r) {
    std::string line = "backend: " + r.method + " " + r.path + " -> " + std::to_string(r.status) +
                       (r.authorized ? "" : " (not authorised)") + (r.fault.empty() ? "" : " [fault " + r.fault + "]");
    {
      std::lock_guard lock(mutex);
      requests.push_back(std::move(r));
      while (requests.size() > options.keptRequests) requests.pop_front();
      ++counts.requests;
    }
    LogLine(line);
  }

  // Takes the events of one intake post; returns how many were duplicates.
  size_t Take(std::vector<IntakeBody::Element>& elements) {
    std::lock_guard lock(mutex);
    size_t duplicates = 0;
    for (auto& e : elements) {
      // An event without an id cannot be recognised again, so it is accepted each time.
      if (!e.id.empty()) {
        if (seenIds.count(e.id)) {
          ++duplicates;
          continue;
        }
        seenIds.insert(e.id);
        idOrder.push_back(e.id);
        // Duplicates are recognised among the last keptIds ids. With keptIds at 2, the ids a, b,
        // a, c, a give one duplicate: c pushes a out, so the last a counts as new.
        while (idOrder.size() > options.keptIds) {
          seenIds.erase(idOrder.front());
          idOrder.pop_front();
        }
      }
      events.push_back(std::move(e.text));
      while (events.size() > options.keptEvents) events.pop_front();
      ++counts.events;
    }
    counts.duplicates += duplicates;
    return duplicates;
  }

  // The refuse or reset fault that applies to a path, if any.
  std::optional<BackendFault> ConnectionFault(const std::string& path) {
    std::lock_guard lock(mutex);
    for (const auto& f : faults)
      if ((f.kind == BackendFault::Kind::Refuse || f.kind == BackendFault::Kind::Reset) &&
          (f.pathPrefix.empty() || path.rfind(f.pathPrefix, 0) == 0))
        return f;
    return std::nullopt;
  }

  // One connection taken by the front socket: its request line decides whether it is closed at once
  // (a reset) or handed on to the HTTP server, byte for byte both ways.
  void Relay(int client) {
    std::string head;
    char buffer[16384];
    // Reads until the first line is complete, 8192 bytes have come, or the client is silent for
    // 500 ms. What was read is kept in head, because the server still has to receive it.
    while (head.find("\r\n") == std::string::npos && head.size() < 8192 && !stopping) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 500) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    std::string method = "?", path = "?";
    // "GET /mobile/info?x=1 HTTP/1.1" gives the method "GET" and the path "/mobile/info". With no
    // space in head both stay "?", which a prefix starting with '/' never matches.
    if (auto sp = head.find(' '); sp != std::string::npos) {
      method = head.substr(0, sp);
      const auto sp2 = head.find(' ', sp + 1);
      path = head.substr(sp + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp - 1);
      if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    }
    // Refuse and reset end alike here: the connection has already been accepted, so a reset is the
    // nearest thing to a refusal. Status 0 in the record means that no HTTP answer was sent.
    if (auto fault = ConnectionFault(path)) {
      Record({method, path, 0, false, FaultName(*fault)});
      ResetClose(client);
      return;
    }
    const int inner = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(innerPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (inner < 0 || ::connect(inner, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        !SendAll(inner, head.data(), head.size())) {
      if (inner >= 0) ::close(inner);
      ResetClose(client);
      return;
    }
    // open[0] is the direction from client to server, open[1] the one back. When one side stops
    // sending, the other socket's write half is shut, which passes the end on while the opposite
    // direction can still finish.
    bool open[2] = {true, true};
    while (!stopping && (open[0] || open[1])) {
      pollfd p[2] = {{client, static_cast<short>(open[0] ? POLLIN : 0), 0}, {inner, static_cast<short>(open[1] ? POLLIN : 0), 0}};
      // The 200 ms limit lets an idle relay notice stopping, since Stop waits until the relays are
      // gone.
      if (::poll(p, 2, 200) < 0) break;
      for (int i = 0; i < 2; ++i) {
        if (!open[i] || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const int from = i == 0 ? client : inner, to = i == 0 ? inner : client;
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n <= 0 || !SendAll(to, buffer, static_cast<size_t>(n))) {
          open[i] = false;
          ::shutdown(to, SHUT_WR);
        }
      }
      if (!open[1]) break;  // the server has answered and closed: the exchange is over
    }
    ::close(inner);
    ::close(client);
  }

  // Answers the request with the faults that apply to its path; true when one did.
  bool ApplyFaults(const httplib::Request& req, httplib::Response& res, std::string& faultText) {
    // Copied under the lock, so SetFaults can replace the list while this request sits in a delay.
    std::vector<BackendFault> active;
    {
      std::lock_guard lock(mutex);
      for (const auto& f : faults)
        if (f.pathPrefix.empty() || req.path.rfind(f.pathPrefix, 0) == 0) active.push_back(f);
    }
    // Delays run first, wherever they stand in the list, and several add up: 100 and 250 ms wait
    // 350 ms. wait_for gives up the mutex while it sleeps, so other requests go on.
    for (const auto& f : active) {
      if (f.kind != BackendFault::Kind::Delay) continue;
      faultText = FaultName(f);
      std::unique_lock lock(mutex);
      wake.wait_for(lock, std::chrono::milliseconds(f.delayMs), [&] { return stopping.load(); });
    }
    // The first fault in list order that gives an answer wins, and its name replaces that of a
    // delay. With only delays this returns false and the request is served normally, with
    // faultText still set.
    for (const auto& f : active) {
      switch (f.kind) {
        case BackendFault::Kind::NotFound:
          res.status = 404;
          res.set_content("not found", "text/plain");
          break;
        case BackendFault::Kind::ServerError:
          res.status = 500;
          res.set_content("internal error", "text/plain");
          break;
        case BackendFault::Kind::Garbage:
          res.status = 200;
          // The leading control byte makes this invalid JSON despite its content type. The length
          // is passed by hand and must change with the text.
          res.set_content(std::string("\x01<html>{ts_int: nope]]", 22), "application/json");
          break;
        case BackendFault::Kind::Redirect:
          // The target lies in a range reserved for documentation, so a client that follows the
          // redirect finds no server there.
          res.set_redirect("http://192.0.2.1/elsewhere", 302);
          break;
        case BackendFault::Kind::Oversized:
          res.status = 200;
          // JSON permits leading spaces, so the body is valid and just too long: oversizedBytes
          // plus 2.
          res.set_content(std::string(options.oversizedBytes, ' ') + "{}", "application/json");
          break;
        // Delays were served above, and refuse and reset are handled on the connection; continue
        // moves on to the next fault of the loop.
        default:
          continue;
      }
      faultText = FaultName(f);
      return true;
    }
    return false;
  }

  // A page served from this machine (the browser build, on 127.0.0.1 or localhost at any port) may
  // call the stand-in: its origin is answered, and its preflight is answered without the token (a
  // browser sends none with it). Other origins get no such answer, so no other page can.
  static bool LoopbackOrigin(const std::string& origin) {
    for (const char* scheme : {"http://", "https://"}) {
      const size_t n = std::strlen(scheme);
      if (origin.compare(0, n, scheme) != 0) continue;
      std::string host = origin.substr(n);
      // An origin is a scheme, a host and perhaps a port, so anything with a path, query, fragment
      // or user part is refused.
      if (host.find_first_of("/?#@") != std::string::npos) return false;
      // A bracketed IPv6 host contains colons itself, so it is cut after ']', brackets kept:
      // "[::1]:3000" gives "[::1]". Other hosts are cut at the last colon: "localhost:8080" gives
      // "localhost".
      if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos) return false;
        host = host.substr(0, close + 1);
      } else if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
      }
      return HttpUrl::IsLoopbackHost(host);
    }
    return false;
  }

  // True when the request was a preflight, answered here.
  static bool AnswerOrigin(const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    const bool page = !origin.empty() && LoopbackOrigin(origin);
    if (page) {
      // Set before faults and the token are looked at, so a page can read a faulted answer or a
      // 401 as well. Vary keeps a cache from giving one origin's answer to another.
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
    // Any OPTIONS request ends in this function; other methods go on, even from a foreign origin,
    // which then simply gets no permission header.
    if (req.method != "OPTIONS") return false;
    if (!page) {
      res.status = 403;
      res.set_content("only pages served from this machine may call the stand-in", "text/plain");
      return true;
    }
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
    return true;
  }

  // The scheme is compared exactly, with one space: "bearer x" is not accepted.
  bool Authorized(const httplib::Request& req) const {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0) return false;
    return SameSecret(header.substr(prefix.size()), options.token);
  }

  void Routes() {
    // The order matters: a preflight carries no token and must be answered before the token check,
    // and faults come before it too, so they also hit unauthorised requests. A fault that was just
    // a delay is named in the header and the request continues.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (AnswerOrigin(req, res)) return httplib::Server::HandlerResponse::Handled;
      std::string fault;
      if (ApplyFaults(req, res, fault)) {
        res.set_header("X-Backend-Fault", fault);
        return httplib::Server::HandlerResponse::Handled;
      }
      if (!fault.empty()) res.set_header("X-Backend-Fault", fault);
      if (!Authorized(req)) {
        res.status = 401;
        res.set_content("missing or wrong bearer token", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once per request just before its answer is written (413s included): a client that
    // has the answer finds the request recorded. The line is logged without the headers.
    server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      Record({req.method, req.path, res.status, Authorized(req), res.get_header_value("X-Backend-Fault")});
    });
    server.Get("/mobile/info", [this](const httplib::Request&, httplib::Response& res) {
      // A fixedTime of 0 means the real clock.
      const int64_t now = options.fixedTime ? options.fixedTime : static_cast<int64_t>(std::time(nullptr));
      res.set_content("{\"ts_int\":" + std::to_string(now) + "}", "application/json");
    });
    server.Get(R"(/mobile/configs/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string gameId = req.matches[1], version = req.matches[2];
      std::optional<std::string> doc;
      if (!options.configsDir.empty() && IsGameId(gameId) && IsVersionText(version)) {
        // Tries the layout with a folder for each game first, then the flat file name. The files
        // are read anew for each request, so edits show without a restart.
        doc = ReadFile(options.configsDir + "/" + gameId + "/" + version + ".json");
        if (!doc) doc = ReadFile(options.configsDir + "/GameConfig_" + gameId + "_" + version);
      }
      if (!doc) {
        res.status = 404;
        res.set_content("no such configuration", "text/plain");
        return;
      }
      res.set_content(*doc, "application/json");
    });
    server.Post("/mobile/events", [this](const httplib::Request& req, httplib::Response& res) {
      IntakeBody body = IntakeBody::Read(req.body, options.maxBodyBytes);
      if (!body.error.empty()) {
        res.status = 400;
        res.set_content("the events are refused: " + body.error, "text/plain");
        return;
      }
      // Counted before Take, so "accepted" includes the duplicates: three events of which one was
      // seen before give accepted 3, duplicates 1.
      const size_t lines = body.elements.size();
      const size_t duplicates = Take(body.elements);
      res.set_content("{\"accepted\":" + std::to_string(lines) + ",\"duplicates\":" + std::to_string(duplicates) + "}",
                      "application/json");
    });
  }

  // Used when a refuse or reset fault covers all paths. It sets port and running itself, because
  // Start returns its result directly and skips the rest.
  bool StartRaw(const BackendFault& fault, std::string* error) {
    rawSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(rawSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(rawSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (error) *error = "cannot bind 127.0.0.1:" + std::to_string(options.port);
      ::close(rawSocket);
      rawSocket = -1;
      return false;
    }
    // With port 0 the system picks a free one, so the real number is read back for Url and Port.
    socklen_t len = sizeof addr;
    getsockname(rawSocket, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    running = true;
    if (fault.kind == BackendFault::Kind::Refuse) return true;  // bound, never listening: refused
    ::listen(rawSocket, 16);
    thread = std::thread([this] {
      while (!stopping) {
        pollfd p{rawSocket, POLLIN, 0};
        // Waking each 50 ms lets the loop see stopping without a connection having to arrive.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(rawSocket, nullptr, nullptr);
        if (c < 0) continue;
        pollfd q{c, POLLIN, 0};
        char buffer[4096];
        // Gives the client up to 500 ms to send something before the reset. What arrives is thrown
        // away, which is why the record has "?" for method and path.
        if (::poll(&q, 1, 500) > 0) (void)!::read(c, buffer, sizeof buffer);
        Record({"?", "?", 0, false, "reset"});
        ResetClose(c);  // a zero linger sends a reset
      }
    });
    return true;
  }
};

namespace {
// Opens the front socket and reports the port it really got in boundPort, which matters when port
// is 0. On failure fd is -1 and nothing stays open.
bool ListenLoopback(int& fd, int port, int& boundPort, std::string* error) {
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    if (fd >= 0) ::close(fd);
    fd = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  boundPort = ntohs(addr.sin_port);
  return true;
}
}  // namespace

PublisherBackend::PublisherBackend() : m_Impl(std::make_unique<Impl>()) {}
PublisherBackend::~PublisherBackend() { Stop(); }

bool PublisherBackend::Start(const BackendOptions& options, std::string* error) {
  Impl& d = *m_Impl;
  if (d.running) {
    if (error) *error = "the backend is already running";
    return false;
  }
  if (options.token.empty()) {
    if (error) *error = "the backend needs the bearer token (PUMPED_PUBLISHER_TOKEN)";
    return false;
  }
  d.options = options;
  // Reset before any thread starts, since the loops would otherwise end at once on a second run.
  // The records cleared below then cover one run.
  d.stopping = false;
  d.faults = options.faults;
  d.requests.clear();
  d.events.clear();
  d.seenIds.clear();
  d.idOrder.clear();
  d.counts = {};
  // A refusal or reset of every path decides how the backend listens: no HTTP server at all.
  bool front = false;
  for (const auto& f : options.faults) {
    if (f.kind != BackendFault::Kind::Refuse && f.kind != BackendFault::Kind::Reset) continue;
    // A fault for all paths wins even when a path-limited one stands before it in the list.
    if (f.pathPrefix.empty()) return d.StartRaw(f, error);
    front = true;  // limited to a path: a socket in front of the server looks at each request line
  }
  d.Routes();
  // One request per connection: a relay looks at the first request line alone, so a second request
  // on the same connection would get past the path faults. The server's close after its answer is
  // also what ends a relay.
  d.server.set_keep_alive_max_count(1);
  d.server.set_payload_max_length(options.maxBodyBytes);
  // Behind a front socket the server takes any free port, because options.port belongs to the
  // front.
  const int serverPort = front ? 0 : options.port;
  // Binding here, before the thread starts, lets a taken port be reported to the caller.
  int bound = serverPort == 0 ? d.server.bind_to_any_port("127.0.0.1") : serverPort;
  if (serverPort != 0 && !d.server.bind_to_port("127.0.0.1", serverPort)) bound = -1;
  if (bound <= 0) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(serverPort);
    return false;
  }
  d.port = bound;
  if (front) {
    // The server's port becomes the inner one, and ListenLoopback overwrites port, so Url and Port
    // name the front socket.
    d.innerPort = bound;
    if (!ListenLoopback(d.rawSocket, options.port, d.port, error)) {
      d.server.stop();
      return false;
    }
  }
  d.running = true;
  // listen_after_bind blocks until the server is stopped, so it needs its own thread.
  d.thread = std::thread([&d] { d.server.listen_after_bind(); });
  if (front) {
    d.frontThread = std::thread([&d] {
      while (!d.stopping) {
        pollfd p{d.rawSocket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept4(d.rawSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        {
          // Counted before the relay's thread exists; counted inside it, Stop could see zero while
          // a relay was about to begin.
          std::lock_guard lock(d.mutex);
          ++d.relaysRunning;
        }
        std::thread([&d, c] {
          d.Relay(c);
          // The thread is detached, so this count is all that Stop can wait for. Notifying under
          // the lock keeps Stop from going on, and the state from being destroyed, before
          // notify_all has run.
          std::lock_guard lock(d.mutex);
          if (--d.relaysRunning == 0) d.relayDone.notify_all();
        }).detach();
      }
    });
  }
  // The socket already listens (connections queue); wait for the loop so a quick Stop is seen.
  for (int i = 0; i < 1000 && !d.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  d.LogLine("backend: listening on " + Url() + (d.options.configsDir.empty() ? "" : ", configs from " + d.options.configsDir));
  return true;
}

void PublisherBackend::Stop() {
  Impl& d = *m_Impl;
  if (!d.running) return;
  {
    // Under the mutex, so a thread that has just found stopping false and is about to sleep on
    // wake cannot miss the signal.
    std::lock_guard lock(d.mutex);
    d.stopping = true;
  }
  d.wake.notify_all();
  // A raw socket without an inner port means StartRaw was used. A refuse fault has no thread,
  // hence the joinable check.
  if (d.innerPort == 0 && d.rawSocket >= 0) {
    if (d.thread.joinable()) d.thread.join();
    ::close(d.rawSocket);
    d.rawSocket = -1;
  } else {
    // The accepting thread goes first, so that no relay starts after the wait for them.
    if (d.frontThread.joinable()) d.frontThread.join();
    {
      std::unique_lock lock(d.mutex);
      d.relayDone.wait(lock, [&] { return d.relaysRunning == 0; });
    }
    // Stopped after the relays have gone, as they are its clients; this also makes
    // listen_after_bind return, so the join can finish.
    d.server.stop();
    if (d.thread.joinable()) d.thread.join();
    if (d.rawSocket >= 0) ::close(d.rawSocket);
    d.rawSocket = -1;
    // Cleared so that a later run through StartRaw is recognised above.
    d.innerPort = 0;
  }
  d.running = false;
}

// Blocks until another thread calls Stop. After a Stop it returns at once, as stopping stays true
// until the next Start.
void PublisherBackend::Wait() {
  Impl& d = *m_Impl;
  std::unique_lock lock(d.mutex);
  d.wake.wait(lock, [&] { return d.stopping.load(); });
}

int PublisherBackend::Port() const { return m_Impl->port; }
std::string PublisherBackend::Url() const { return "http://127.0.0.1:" + std::to_string(m_Impl->port); }

// Applies from the next request on, but does not change how the backend listens. Refuse and reset
// faults set here take effect when Start had a path-limited one and so put the relays in place.
void PublisherBackend::SetFaults(std::vector<BackendFault> faults) {
  std::lock_guard lock(m_Impl->mutex);
  m_Impl->faults = std::move(faults);
}

// A copy, oldest first, so the caller can go through it while requests keep coming.
std::vector<BackendRequest> PublisherBackend::Requests() const {
  std::lock_guard lock(m_Impl->mutex);
  return {m_Impl->requests.begin(), m_Impl->requests.end()};
}

std::vector<std::string> PublisherBackend::ReceivedEvents() const {
  std::lock_guard lock(m_Impl->mutex);
  return {m_Impl->events.begin(), m_Impl->events.end()};
}

// Totals since Start, which may exceed what Requests and ReceivedEvents still hold. The event
// count leaves duplicates out.
PublisherBackend::Counts PublisherBackend::GetCounts() const {
  std::lock_guard lock(m_Impl->mutex);
  return m_Impl->counts;
}
