// The platform bridge's event transport: batching by batch_mode, retries with backoff, and events
// written to the file but not yet delivered going out at the next start.
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/bridge/EventUploader.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Http.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// Runs the uploader against a fake intake that notes how many events each post carries. Turning
// intakeUp off makes posts fail as network errors, and Attach can be called again after Detach to
// play a new start on the same folder.
class Bridge : public EngineFixture {
 protected:
  Bridge() {
    auto t = std::make_unique<FakeTransport>([this](const HttpRequest& r) {
      // The size is noted before the intake check, so failed attempts count as posts too.
      posts.push_back(nlohmann::json::parse(r.body).size());
      HttpResponse answer;
      if (!intakeUp) {
        answer.networkError = true;
        return answer;
      }
      answer.status = 200;
      answer.body = "{\"accepted\":" + std::to_string(posts.back()) + "}";
      return answer;
    });
    http = std::make_unique<Http>(engine, std::move(t));
    Attach();
  }
  // The bridge is static and was given this fixture's engine and folder, so it must let go before
  // they are destroyed.
  ~Bridge() override { OrvaleJava::Detach(); }
  void Attach() {
    OrvaleJava::Attach(engine, {dir.Path(), "http://127.0.0.1:9/mobile/events"});
    OrvaleJava::Init("token", "a3f19c0d7be24e6d8c15f0a9b7d2e4c6");
  }
  static void Send(const char* name, bool batch) {
    OrvaleJava::SendEvent(name, std::string("{\"level\":1,\"batch_mode\":") + (batch ? "true" : "false") + "}", "");
  }
  TempDir dir;
  LogCapture log;
  std::unique_ptr<Http> http;
  std::vector<size_t> posts;  // lines per post
  bool intakeUp = true;
};

TEST_F(Bridge, BatchEventsWaitForCompanyAndOthersGoAtOnce) {
  Send("a", true);
  Send("b", true);
  Frames(60);
  EXPECT_TRUE(posts.empty()) << "batch events wait up to 5 s";
  // With the 60 frames before, this makes 305, just over 5 s at 60 frames a second.
  Frames(60 * 4 + 5);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], 2u);
  Send("c", true);
  Send("shown", false);
  Frames(2);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1], 2u) << "an event that may not wait takes the queue with it, in order";
  for (int i = 0; i < 20; ++i) Send("many", true);
  Frames(2);
  EXPECT_EQ(posts.size(), 3u) << "a full batch goes without waiting";
}

TEST_F(Bridge, FailedPostsAreRetriedWithGrowingPausesAndNothingIsLost) {
  intakeUp = false;
  Send("x", false);
  Frames(1);
  EXPECT_EQ(posts.size(), 1u);
  // The pauses add up to 1 + 2 + 4 = 7 s, or 420 frames, with 10 to spare. The first post and
  // three retries make four.
  Frames(60 * 7 + 10);  // retries 1 s, 2 s and 4 s after each failure
  EXPECT_EQ(posts.size(), 4u);
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 1u);
  intakeUp = true;
  // Pauses that keep doubling make the next one 8 s, so 9 s are enough to reach it.
  Frames(60 * 9);
  EXPECT_EQ(posts.size(), 5u);
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 0u);
}

TEST_F(Bridge, EventsNotDeliveredBeforeTheGameStoppedGoAtTheNextStart) {
  Send("delivered", false);
  Frames(2);
  ASSERT_EQ(posts.size(), 1u);
  intakeUp = false;
  Send("kept1", false);
  Send("kept2", true);
  Frames(2);
  OrvaleJava::Detach();
  {  // a crash cut the last line short
    // The line has neither a closing brace nor a line end, so it cannot be parsed as an event.
    std::ofstream(dir / "events.jsonl", std::ios::app) << "{\"name\":\"cut";
  }
  intakeUp = true;
  // Cleared so that the counts below cover only what the new start sends.
  posts.clear();
  Attach();
  Frames(2);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], 2u) << "the two undelivered lines, not the delivered one nor the cut one";
}

}  // namespace
