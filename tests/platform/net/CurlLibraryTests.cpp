// libcurl is opened by the first request, not at start, and a machine without it plays on with the
// network off. Each case needs a process that has not opened libcurl yet (ctest runs every case in
// a process of its own); run in one process after another case, it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Http.h"
#include "platform/net/HttpUrl.h"

namespace {

HttpResponse Fetch(Http& http, const std::string& url) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = 5;
  auto call = http.Send(r);
  while (!call->IsDone()) {
    http.AwaitAnswer(10);
    http.DrainAnswers();
  }
  return call->Response();
}

TEST(CurlLibrary, IsOpenedByTheFirstRequestNotByMakingTheTransport) {
  if (CurlLibrary::Loaded()) GTEST_SKIP() << "libcurl was opened by an earlier case in this process";
  Http http{std::make_unique<CurlTransport>()};
  EXPECT_FALSE(CurlLibrary::Loaded()) << "a game without a backend makes the transport and never sends";
  // Port 1 on this machine: refused at once, but the request went through libcurl.
  const HttpResponse r = Fetch(http, "http://127.0.0.1:1/mobile/info");
  EXPECT_TRUE(CurlLibrary::Loaded());
  EXPECT_TRUE(r.networkError);
}

TEST(CurlLibrary, WithoutLibcurlEveryRequestFailsAtOnceAndTheLogSaysSoOnce) {
  if (CurlLibrary::Loaded()) GTEST_SKIP() << "libcurl was opened by an earlier case in this process";
  setenv("PUMPED_LIBCURL", "/nonexistent/libcurl.so.4", 1);
  std::vector<std::string> lines;
  Subscription logged = Log::OnMessage.Subscribe([&](LogLevel, const std::string& line) { lines.push_back(line); });
  {
    Http http{std::make_unique<CurlTransport>()};
    for (int i = 0; i < 2; ++i) {
      const HttpResponse r = Fetch(http, "http://127.0.0.1:1/mobile/info");
      EXPECT_TRUE(r.networkError);
      EXPECT_NE(r.error.find("the network is off"), std::string::npos) << r.error;
    }
    // The URL rules still hold, asked of the URL's text.
    EXPECT_FALSE(HttpUrl::Refusal("https://backend.example.com/mobile/info"));
    EXPECT_EQ(HttpUrl::Refusal("http://backend.example.com/x"), "plain http is used only to this machine");
    EXPECT_EQ(HttpUrl::Refusal("https://user:secret@backend.example.com/x"), "credentials do not travel in URLs");
    EXPECT_EQ(HttpUrl::Refusal("ftp://127.0.0.1/x"), "only http and https are used");
  }
  unsetenv("PUMPED_LIBCURL");
  EXPECT_FALSE(CurlLibrary::Loaded());
  int said = 0;
  for (const std::string& line : lines)
    if (line.find("/nonexistent/libcurl.so.4 could not be loaded") != std::string::npos &&
        line.find("the network off") != std::string::npos)
      ++said;
  EXPECT_EQ(said, 1) << "said once, however many requests fail";
}

}  // namespace
