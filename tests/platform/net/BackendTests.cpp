// The libcurl transport against the backend stand-in on 127.0.0.1: real answers, the bearer token
// check, every fault, and requests still running when the service goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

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
  // The exact text can be compared because StartBackend pins the clock through fixedTime.
  EXPECT_EQ(ok.body, "{\"ts_int\":1700000000}");
  HttpResponse missing = Fetch("/mobile/info", false);
  // A refusal is still an answer from the server: networkError stays false and the status tells
  // what happened.
  EXPECT_FALSE(missing.networkError);
  EXPECT_EQ(missing.status, 401);
  backend.Stop();  // the request log is written after each answer; stopping settles it
  auto requests = backend.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].authorized);
  EXPECT_FALSE(requests[1].authorized);
  // Without a line in the log, the search for the token below would pass without checking
  // anything.
  ASSERT_FALSE(logLines.empty());
  // Reading without logMutex relies on the Stop above having ended the backend's logging.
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
