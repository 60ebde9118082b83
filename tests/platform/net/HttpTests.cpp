// The HTTP service: answers reach the game only at a frame's drain, the URL rules, query encoding,
// and requests given up before their answer.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Http.h"
#include "platform/net/HttpUrl.h"

namespace {

// The default cap of 1 << 20 is 1,048,576 bytes, far above the bodies used here; only the cap test
// passes its own.
HttpRequest Req(std::string url, size_t maxBodyBytes = 1 << 20) {
  HttpRequest r;
  r.url = std::move(url);
  r.maxBodyBytes = maxBodyBytes;
  return r;
}

HttpResponse Answer(long status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

TEST(Http, AnswerIsHandedOverAtTheStartOfTheNextFrameNotBefore) {
  Engine engine;
  // Given an engine, the service is drained by the engine's frames. The tests that build Http
  // without one call DrainAnswers themselves.
  Http http(engine, std::make_unique<FakeTransport>([](const HttpRequest&) { return Answer(200, "hello"); }));
  int calls = 0;
  auto call = http.Send(Req("http://127.0.0.1:9/x"), [&](const HttpResponse& r) {
    ++calls;
    EXPECT_EQ(r.body, "hello");
  });
  EXPECT_FALSE(call->IsDone());  // the answer waits in the queue
  EXPECT_EQ(calls, 0);
  engine.Step(1 / 60.f);
  EXPECT_TRUE(call->IsDone());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(call->Response().Ok());
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST(Http, RoutineWaitsForTheCallAndSeesItInTheSameFrame) {
  Engine engine;
  Http http(engine, std::make_unique<FakeTransport>([](const HttpRequest&) { return Answer(200, "x"); }));
  long seenAtFrame = -1;
  // A coroutine lambda reaches its captures through the lambda object, so the lambda is kept in a
  // named variable that lives past the Step below. Starting a temporary one would leave the
  // routine reading a dead object.
  auto routine = [&]() -> Routine {
    auto call = Http::Get("http://localhost/info", {}, 3.0);
    co_await WaitFor(call);
    seenAtFrame = Time::FrameCount();
  };
  engine.Routines().Start(routine(), nullptr);
  engine.Step(1 / 60.f);
  EXPECT_EQ(seenAtFrame, Time::FrameCount());  // drained at frame start, routine resumed after
}

TEST(Http, RefusedUrlsFailWithoutReachingTheTransport) {
  // Ownership passes to http on the next line; the raw pointer stays only to look at the recorded
  // requests and is good as long as http lives.
  auto* fake = new FakeTransport([](const HttpRequest&) { return Answer(200, "should not happen"); });
  Http http{std::unique_ptr<HttpTransport>(fake)};
  for (const char* url : {"http://example.com/mobile/info", "ftp://127.0.0.1/x", "file:///etc/passwd",
                          "http://user:pw@127.0.0.1/x", "not a url", "http://10.0.0.1/x"}) {
    auto call = http.Send(Req(url));
    http.DrainAnswers();
    ASSERT_TRUE(call->IsDone()) << url;
    EXPECT_TRUE(call->Response().networkError) << url;
    EXPECT_NE(call->Response().error.find("Refused URL"), std::string::npos) << url;
  }
  EXPECT_TRUE(fake->Requests().empty());
}

TEST(Http, BodyOverTheCapIsANetworkFailure) {
  Http http{std::make_unique<FakeTransport>([](const HttpRequest&) { return Answer(200, std::string(100, 'a')); })};
  // The body is 100 bytes and the cap 99, so a single byte too many fails the call. The body is
  // dropped whole, not cut to the cap.
  auto call = http.Send(Req("https://backend.invalid/x", 99));
  http.DrainAnswers();
  EXPECT_TRUE(call->Response().networkError);
  EXPECT_TRUE(call->Response().body.empty());
}

TEST(Http, CancelledCallEndsAtOnceAndItsCallbackNeverRuns) {
  Http http{std::make_unique<FakeTransport>([](const HttpRequest&) { return Answer(200, "late"); })};
  bool called = false;
  auto call = http.Send(Req("http://127.0.0.1/x"), [&](const HttpResponse&) { called = true; });
  http.Cancel(call);
  EXPECT_TRUE(call->IsDone());
  EXPECT_EQ(call->Response().error, "cancelled");
  // The drain comes after the cancel on purpose: an answer that is already queued must neither run
  // the callback nor replace the "cancelled" error.
  http.DrainAnswers();
  EXPECT_FALSE(called);
  EXPECT_EQ(call->Response().error, "cancelled");
}

TEST(Http, NoServiceMeansAnAlreadyFailedCall) {
  // A service left alive by another test would take the Get below, so its absence is checked
  // first. Get then returns a finished, failed call, and a caller can wait on it as on any other.
  ASSERT_EQ(Http::Current(), nullptr);
  auto call = Http::Get("http://127.0.0.1/x", {}, 1);
  EXPECT_TRUE(call->IsDone());
  EXPECT_TRUE(call->Response().networkError);
}

TEST(Http, OfflineFakeFailsEveryRequest) {
  Http http{std::make_unique<FakeTransport>()};
  auto call = http.Send(Req("https://backend.invalid/mobile/info"));
  http.DrainAnswers();
  EXPECT_TRUE(call->Response().networkError);
  EXPECT_FALSE(call->Response().Ok());
}

// Encoding works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9. A space turns into %20
// rather than a plus sign, and letters, digits and - _ . ~ pass unchanged.
TEST(HttpUrl, QueryValuesArePercentEncoded) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc-123_.~", "abc-123_.~"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"x?y#z/", "x%3Fy%23z%2F"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpUrl::EncodeQueryValue(c.in), c.out) << c.in;
}

// Anything in 127.x.x.x counts and letter case does not matter, but the whole host has to match:
// two of the rejected names merely begin like a loopback host.
TEST(HttpUrl, LoopbackHosts) {
  for (const char* h : {"127.0.0.1", "127.3.4.5", "localhost", "LOCALHOST", "::1", "[::1]"})
    EXPECT_TRUE(HttpUrl::IsLoopbackHost(h)) << h;
  for (const char* h : {"128.0.0.1", "localhost.example.com", "10.0.0.1", "::2", "", "127.0.0.1.nip.io"})
    EXPECT_FALSE(HttpUrl::IsLoopbackHost(h)) << h;
  // Refusal tests false when the URL is accepted: https may go to any of these hosts, http to the
  // loopback address with or without a port.
  EXPECT_FALSE(HttpUrl::Refusal("https://backend.example.com/mobile/info"));
  EXPECT_FALSE(HttpUrl::Refusal("http://127.0.0.1:8080/mobile/info"));
}

}  // namespace
