// The libcurl transport against the backend stand-in on 127.0.0.1: real answers, the bearer token
// check, every fault (and those limited to a path), the intake's limits and its duplicate drop, the
// bounded history, and requests still running when the service goes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include <httplib.h>

#include "backend/PublisherBackend.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Http.h"

namespace {

// The log test searches for this exact text, so it has to be a string that no log line would
// contain by chance.
const std::string kToken = "hdr.payload-for-tests.sig";

class BackendFixture : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns only from this helper, which is why the helper is void; the test body
  // carries on after a failed start.
  void StartBackend(std::vector<std::string> faults = {}) {
    BackendOptions o;
    o.token = kToken;
    o.fixedTime = 1700000000;
    o.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);  // the backend logs from its own threads
      logLines.push_back(line);
    };
    // A fault text that does not parse makes value() throw, so a mistyped fault ends the test here
    // instead of running it without the fault.
    for (const auto& f : faults) o.faults.push_back(BackendFault::Parse(f).value());
    std::string error;
    ASSERT_TRUE(backend.Start(o, &error)) << error;
  }

  // Sends one request and waits for its answer (bounded: every request here has a time-out).
  HttpResponse Fetch(const std::string& path, bool withToken = true, double timeout = 5) {
    HttpRequest r;
    r.url = backend.Url() + path;
    if (withToken) r.headers.push_back({"Authorization", "Bearer " + kToken});
    r.timeoutSeconds = timeout;
    auto call = http.Send(r);
    // Waiting alone does not finish the call: DrainAnswers hands the answer over on this thread,
    // so both run until IsDone. The wait gets 5 s more than the request's own time-out, so the
    // time-out comes first and arrives as an ordinary failed answer.
    while (!call->IsDone()) {
      http.AwaitAnswer(timeout + 5);
      http.DrainAnswers();
    }
    return call->Response();
  }

  HttpResponse Post(const std::string& body, double timeout = 10) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = backend.Url() + "/mobile/events";
    r.headers = {{"Authorization", "Bearer " + kToken}, {"Content-Type", "application/json"}};
    r.body = body;
    r.timeoutSeconds = timeout;
    auto call = http.Send(r);
    while (!call->IsDone()) {
      http.AwaitAnswer(timeout + 5);
      http.DrainAnswers();
    }
    return call->Response();
  }

  BackendOptions Options(std::vector<std::string> faults = {}) {
    BackendOptions o;
    o.token = kToken;
    o.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    };
    for (const auto& f : faults) o.faults.push_back(BackendFault::Parse(f).value());
    return o;
  }

  // Members are destroyed in reverse order: http first, then backend, then the lines and this
  // mutex. Moving the log below the backend would leave its callback with dead objects during
  // teardown.
  std::mutex logMutex;
  std::vector<std::string> logLines;  // outlives the backend, which writes to it
  PublisherBackend backend;
  Http http{std::make_unique<CurlTransport>()};
};

TEST_F(BackendFixture, ServerTimeWithTheTokenAndRefusalWithout) {
  StartBackend();
  HttpResponse ok = Fetch("/mobile/info");
  EXPECT_TRUE(ok.Ok());
  EXPECT_EQ(ok.body, "{\"ts_int\":1700000000}");
  // Each request is recorded before it is answered: with the answer in hand, its record is there.
  ASSERT_EQ(backend.Requests().size(), 1u);
  EXPECT_TRUE(backend.Requests()[0].authorized);
  HttpResponse missing = Fetch("/mobile/info", false);
  EXPECT_FALSE(missing.networkError);
  EXPECT_EQ(missing.status, 401);
  auto requests = backend.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].authorized);
  EXPECT_FALSE(requests[1].authorized);
  EXPECT_EQ(requests[1].status, 401);
  backend.Stop();
  ASSERT_FALSE(logLines.empty());
  for (const auto& line : logLines) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(BackendFixture, EachFaultGivesTheFailureItStandsFor) {
  // A network failure goes with status 0, since no usable answer came. "garbage" is the odd one:
  // transport and status are fine, and only the body is wrong.
  struct Case {
    std::string fault;
    bool networkError;
    long status;
  } cases[] = {
      {"404", false, 404}, {"500", false, 500}, {"garbage", false, 200},
      {"oversized", true, 0}, {"refuse", true, 0}, {"reset", true, 0},
  };
  for (const auto& c : cases) {
    // Each case gets a backend of its own, while the fixture's http serves them all, so a refused
    // or reset connection must not spoil the next request.
    PublisherBackend b;
    BackendOptions o;
    o.token = kToken;
    o.log = [](const std::string&) {};
    o.faults = {BackendFault::Parse(c.fault).value()};
    ASSERT_TRUE(b.Start(o));
    HttpRequest r;
    r.url = b.Url() + "/mobile/info";
    r.headers.push_back({"Authorization", "Bearer " + kToken});
    r.timeoutSeconds = 5;
    auto call = http.Send(r);
    while (!call->IsDone()) {
      http.AwaitAnswer(10);
      http.DrainAnswers();
    }
    EXPECT_EQ(call->Response().networkError, c.networkError) << c.fault << ": " << call->Response().error;
    EXPECT_EQ(call->Response().status, c.status) << c.fault;
    // Only "garbage" may count as Ok, as its status is 200; for the other faults Ok() has to be
    // false.
    EXPECT_FALSE(call->Response().Ok() && c.fault != "garbage") << c.fault;
    if (c.fault == "garbage") {
      EXPECT_NE(call->Response().body.find("nope"), std::string::npos);
    }
  }
}

TEST_F(BackendFixture, DelayPastTheTimeOutIsANetworkFailure) {
  // The answer is held back for 3 s and the request gives up after 0.2 s, so the time-out wins by
  // a wide margin.
  StartBackend({"delay=3000"});
  HttpResponse r = Fetch("/mobile/info", true, 0.2);
  EXPECT_TRUE(r.networkError);
}

TEST_F(BackendFixture, FaultLimitedToAPathLeavesOthersAlone) {
  StartBackend({"500@/mobile/configs"});
  EXPECT_EQ(Fetch("/mobile/configs/0123456789abcdef0123456789abcdef/1.0").status, 500);
  EXPECT_TRUE(Fetch("/mobile/info").Ok());
}

TEST_F(BackendFixture, ConfigurationDocumentsComeFromTheFolderAndNothingOutsideIt) {
  const std::string dir = ::testing::TempDir() + "backend-configs";
  std::filesystem::create_directories(dir + "/0123456789abcdef0123456789abcdef");
  // A document lies at <folder>/<32 hex digits>/<version>.json and is asked for without the
  // ending: version 1.2 reads 1.2.json, while 1.3 has no file and gives 404.
  std::ofstream(dir + "/0123456789abcdef0123456789abcdef/1.2.json") << "{\"version\":\"9\"}";
  BackendOptions o;
  o.token = kToken;
  o.configsDir = dir;
  o.log = [](const std::string&) {};
  ASSERT_TRUE(backend.Start(o));
  EXPECT_EQ(Fetch("/mobile/configs/0123456789abcdef0123456789abcdef/1.2").body, "{\"version\":\"9\"}");
  EXPECT_EQ(Fetch("/mobile/configs/0123456789abcdef0123456789abcdef/1.3").status, 404);
  // %2F is an encoded slash, so this segment reads ../../etc once decoded; it gets the same 404 as
  // a document that does not exist.
  EXPECT_EQ(Fetch("/mobile/configs/..%2F..%2Fetc/passwd").status, 404);
  EXPECT_EQ(Fetch("/mobile/configs/NOTHEX/1.2").status, 404);
}

TEST_F(BackendFixture, RedirectsAreNotFollowed) {
  StartBackend({"redirect"});
  // The 302 comes back as it is; following it would leave this machine.
  HttpResponse r = Fetch("/mobile/info");
  EXPECT_FALSE(r.networkError) << r.error;
  EXPECT_EQ(r.status, 302);
}

TEST_F(BackendFixture, RequestsRunningWhenTheServiceGoesAreCancelled) {
  StartBackend({"delay=60000"});
  // Declared outside the block because the callback refers to it and must not outlive it.
  bool called = false;
  {
    Http local{std::make_unique<CurlTransport>()};
    HttpRequest r;
    r.url = backend.Url() + "/mobile/info";
    r.timeoutSeconds = 60;
    auto call = local.Send(r, [&](const HttpResponse&) { called = true; });
    EXPECT_FALSE(call->IsDone());
  }  // goes without waiting for the 60 s answer
  EXPECT_FALSE(called);
}

TEST_F(BackendFixture, RefuseAndResetLimitedToAPathLeaveTheOtherPathsAnswering) {
  for (const char* fault : {"reset@/mobile/info", "refuse@/mobile/info"}) {
    PublisherBackend b;
    ASSERT_TRUE(b.Start(Options({fault})));
    auto fetch = [&](const std::string& path) {
      HttpRequest r;
      r.url = b.Url() + path;
      r.headers.push_back({"Authorization", "Bearer " + kToken});
      r.timeoutSeconds = 5;
      auto call = http.Send(r);
      while (!call->IsDone()) {
        http.AwaitAnswer(10);
        http.DrainAnswers();
      }
      return call->Response();
    };
    EXPECT_TRUE(fetch("/mobile/info").networkError) << fault;
    const HttpResponse other = fetch("/mobile/configs/0123456789abcdef0123456789abcdef/1.0");
    EXPECT_FALSE(other.networkError) << fault << ": " << other.error;
    EXPECT_EQ(other.status, 404) << fault;
    b.Stop();
    ASSERT_EQ(b.Requests().size(), 2u);
    const std::string kind(fault);
    EXPECT_EQ(b.Requests()[0].fault, kind.substr(0, kind.find('@')));
  }
}

TEST_F(BackendFixture, TheIntakeDropsLinesItAlreadyHasAndCountsThem) {
  StartBackend();
  const std::string body = R"([{"id":"a1","seq":1,"name":"x"},{"id":"a2","seq":2,"name":"y"}])";
  HttpResponse first = Post(body);
  ASSERT_TRUE(first.Ok()) << first.status;
  EXPECT_EQ(first.body, "{\"accepted\":2,\"duplicates\":0}");
  HttpResponse again = Post(R"([{"id":"a2","seq":2,"name":"y"},{"id":"a3","seq":3,"name":"z"}])");
  EXPECT_EQ(again.body, "{\"accepted\":2,\"duplicates\":1}") << "taken, so the client moves on";
  EXPECT_EQ(backend.ReceivedEvents().size(), 3u);
  EXPECT_EQ(backend.GetCounts().duplicates, 1u);
  EXPECT_EQ(backend.GetCounts().events, 3u);
}

TEST_F(BackendFixture, TheIntakeRefusesABodyOverItsLimitOrNestedTooDeepAndGoesOn) {
  BackendOptions o = Options();
  o.maxBodyBytes = 1 << 20;
  ASSERT_TRUE(backend.Start(o));
  const HttpResponse big = Post("[\"" + std::string(2 << 20, 'x') + "\"]");
  EXPECT_FALSE(big.networkError) << big.error;
  EXPECT_EQ(big.status, 413);
  const HttpResponse deep = Post(std::string(200000, '[') + std::string(200000, ']'));
  EXPECT_EQ(deep.status, 400);
  const HttpResponse notArray = Post("{\"name\":\"x\"}");
  EXPECT_EQ(notArray.status, 400);
  EXPECT_TRUE(Fetch("/mobile/info").Ok()) << "still serving";
  EXPECT_TRUE(backend.ReceivedEvents().empty());
  const auto requests = backend.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].status, 413);
}

TEST_F(BackendFixture, HistoryIsBoundedAndTheCountsCoverEverything) {
  BackendOptions o = Options();
  o.keptRequests = 3;
  o.keptEvents = 4;
  o.keptIds = 2;
  ASSERT_TRUE(backend.Start(o));
  for (int i = 0; i < 3; ++i)
    Post("[{\"id\":\"b" + std::to_string(2 * i) + "\"},{\"id\":\"b" + std::to_string(2 * i + 1) + "\"}]");
  EXPECT_TRUE(Fetch("/mobile/info").Ok());
  EXPECT_EQ(backend.Requests().size(), 3u);
  EXPECT_EQ(backend.Requests().back().path, "/mobile/info");
  const auto events = backend.ReceivedEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events.back(), "{\"id\":\"b5\"}") << "the newest stay";
  EXPECT_EQ(backend.GetCounts().requests, 4u);
  EXPECT_EQ(backend.GetCounts().events, 6u);
}

TEST_F(BackendFixture, RequestLinesAreWrittenOneAtATime) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  BackendOptions o;
  o.token = kToken;
  o.log = [&](const std::string&) {
    if (++inside > 1) overlapped = true;
    for (int i = 0; i < 1000; ++i) std::atomic_signal_fence(std::memory_order_seq_cst);
    --inside;
  };
  ASSERT_TRUE(backend.Start(o));
  std::vector<std::shared_ptr<HttpCall>> calls;
  for (int i = 0; i < 32; ++i) {
    HttpRequest r;
    r.url = backend.Url() + "/mobile/info";
    r.headers.push_back({"Authorization", "Bearer " + kToken});
    calls.push_back(http.Send(r));
  }
  for (auto& c : calls)
    while (!c->IsDone()) {
      http.AwaitAnswer(10);
      http.DrainAnswers();
    }
  backend.Stop();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(backend.GetCounts().requests, 32u);
}

TEST(BackendFaults, ParseKnowsEveryKindAndRejectsTheRest) {
  EXPECT_EQ(BackendFault::Parse("delay=250")->delayMs, 250);
  EXPECT_EQ(BackendFault::Parse("reset@/mobile/info")->pathPrefix, "/mobile/info");
  // In turn: nothing at all, an unlisted status, a delay that is missing, negative or not a
  // number, and a path that does not begin with a slash.
  for (const char* bad : {"", "503", "delay=", "delay=-1", "delay=x", "500@nopath"})
    EXPECT_FALSE(BackendFault::Parse(bad)) << bad;
}

TEST(BackendStart, RefusesToRunWithoutAToken) {
  PublisherBackend b;
  std::string error;
  EXPECT_FALSE(b.Start({}, &error));
  EXPECT_NE(error.find("token"), std::string::npos);
}

}  // namespace

namespace {
// A page served from this machine (the browser build) calls the stand-in across origins: its
// preflight is answered without the token, its requests carry its origin back; any other origin
// gets neither.
TEST(BackendPages, LoopbackPagesAreAnsweredAcrossOriginsAndOthersAreNot) {
  PublisherBackend backend;
  BackendOptions o;
  o.token = "hdr.payload-for-tests.sig";
  o.log = [](const std::string&) {};
  std::string error;
  ASSERT_TRUE(backend.Start(o, &error)) << error;
  const std::string url = backend.Url();
  const auto colon = url.rfind(':');
  httplib::Client client("127.0.0.1", std::stoi(url.substr(colon + 1)));
  struct Case {
    const char* origin;
    bool answered;
  };
  const Case cases[] = {{"http://127.0.0.1:8080", true}, {"http://localhost:5173", true}, {"http://[::1]:9000", true},
                        {"http://example.com", false},   {"http://127.0.0.1.example.com", false},
                        {"http://user@127.0.0.1:8080", false}, {"null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    auto pre = client.Options("/mobile/events", {{"Origin", c.origin}, {"Access-Control-Request-Method", "POST"},
                                                  {"Access-Control-Request-Headers", "authorization, content-type"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, c.answered ? 204 : 403);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), c.answered ? c.origin : "");
    if (c.answered) {
      EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    }
    auto get = client.Get("/mobile/info", {{"Origin", c.origin}, {"Authorization", "Bearer " + o.token}});
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), c.answered ? c.origin : "");
  }
  // The token is still needed for the request itself.
  auto without = client.Get("/mobile/info", {{"Origin", "http://127.0.0.1:8080"}});
  ASSERT_TRUE(without);
  EXPECT_EQ(without->status, 401);
  backend.Stop();
}
}  // namespace
