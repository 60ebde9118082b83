// The platform bridge's event file and its transport: batching by batch_mode, retries with jittered
// backoff, permanent refusals, a backlog of any size going out whole over starts, a cut last line,
// a short write, the file's cap and compaction, and each line's identity.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/bridge/EventLog.h"
#include "platform/bridge/EventUploader.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Http.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Reads in binary and splits at line feeds. A last line without its line feed is returned too, so
// a cut line would show up in the tests that check each line as JSON.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A backlog line as an earlier run wrote it, about `size` bytes long.
std::string BacklogLine(int i, size_t size = 400) {
  std::string line = "{\"id\":\"backlog-" + std::to_string(i) + "\",\"seq\":" + std::to_string(i + 1) +
                     ",\"name\":\"ping\",\"event\":{\"level\":1,\"context\":\"";
  // The 40 leaves room for the closing text, which takes 23 bytes. With size 400 and i 0 the line
  // is 70 bytes long here and gets 290 x, 383 bytes in the end. With size 100 the difference would
  // wrap round below zero as a size_t, so the other branch adds a single x and the line comes to
  // 94 bytes.
  line += std::string(size > line.size() + 40 ? size - line.size() - 40 : 1, 'x');
  line += "\"},\"fps\":\"\",\"time\":\"t\"}";
  return line;
}

// Joins the bridge to an intake played by Answer, in the same process. The event file lives in
// dir, which outlasts Restart, so what one start leaves undelivered is there for the next. The
// recording members are not cleared by Restart either: a test that wants the posts of one start
// clears them itself.
class Bridge : public EngineFixture {
 protected:
  Bridge() {
    auto t = std::make_unique<FakeTransport>([this](const HttpRequest& r) { return Answer(r); });
    http = std::make_unique<Http>(engine, std::move(t));
    Attach();
  }
  // Detaching in the destructor's body stops the bridge while http, dir and the engine still
  // exist; the members are destroyed after it, the base class last.
  ~Bridge() override { OrvaleJava::Detach(); }

  // Notes the size and time of a post before looking at the status, so posts counts refused and
  // unanswered ones too, while received holds just the lines taken with a 200.
  HttpResponse Answer(const HttpRequest& r) {
    const json body = json::parse(r.body);
    posts.push_back(body.size());
    postTimes.push_back(Time::RealtimeSinceStartup());
    HttpResponse answer;
    if (status < 0) {
      answer.networkError = true;
      answer.error = "refused";
      return answer;
    }
    answer.status = status;
    if (status == 200) {
      // As the real intake does, a line whose id it has is taken but not kept twice.
      for (const auto& e : body)
        if (!e.contains("id") || seen.insert(e["id"].get<std::string>()).second)
          received.push_back(e);
        else
          ++duplicates;
      // The count covers the whole post, repeated lines included: three lines of which one is
      // already known are answered with 3.
      answer.body = "{\"accepted\":" + std::to_string(body.size()) + "}";
    }
    return answer;
  }
  void Attach(const std::string& token = "token") {
    // The fake transport answers whatever is sent, so nothing has to listen at this address.
    OrvaleJava::Attach(engine, {dir.Path(), "http://127.0.0.1:9/mobile/events", 7});
    OrvaleJava::Init(token, "a3f19c0d7be24e6d8c15f0a9b7d2e4c6");
  }
  void Restart() {
    OrvaleJava::Detach();
    Attach();
  }
  // The batch_mode member inside the event's own JSON decides whether it may wait for others or
  // goes out at once.
  static void Send(const char* name, bool batch) {
    OrvaleJava::SendEvent(name, std::string("{\"level\":1,\"batch_mode\":") + (batch ? "true" : "false") + "}", "");
  }
  // Frames, with the writer thread given the time to read the backlog ahead before each.
  void Deliver(int frames) {
    for (int i = 0; i < frames; ++i) {
      OrvaleJava::Events()->WaitIdle();
      Frames(1);
    }
    // Once more after the last frame, so that what this frame handed to the writer is done before
    // the test looks.
    OrvaleJava::Events()->WaitIdle();
  }
  std::multiset<std::string> ReceivedIds() const {
    // A multiset, so that an id kept twice would count as two instead of vanishing. A line without
    // an id is entered as an empty string.
    std::multiset<std::string> ids;
    for (const auto& e : received) ids.insert(e.value("id", std::string()));
    return ids;
  }
  void WriteBacklog(int lines) {
    std::ofstream out(dir / "events.jsonl", std::ios::binary | std::ios::app);
    for (int i = 0; i < lines; ++i) out << BacklogLine(i) << '\n';
  }

  TempDir dir;
  LogCapture log;
  std::unique_ptr<Http> http;
  std::vector<size_t> posts;  // lines per post
  std::vector<double> postTimes;
  std::vector<json> received;
  std::set<std::string> seen;
  int duplicates = 0;
  int status = 200;  // what the intake answers; -1: no answer at all
};

TEST_F(Bridge, BatchEventsWaitForCompanyAndOthersGoAtOnce) {
  Send("a", true);
  Send("b", true);
  Frames(60);
  EXPECT_TRUE(posts.empty()) << "batch events wait up to 5 s";
  // Together with the 60 frames before, 305 frames or about 5.08 seconds, just past the wait of 5
  // seconds.
  Frames(60 * 4 + 5);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], 2u);
  Send("c", true);
  Send("shown", false);
  Frames(2);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1], 2u) << "an event that may not wait takes the queue with it, in order";
  for (int i = 0; i < 20; ++i) Send("many", true);
  // Two frames are far short of the waiting time, so what sends these twenty is their number.
  Frames(2);
  EXPECT_EQ(posts.size(), 3u) << "a full batch goes without waiting";
}

TEST_F(Bridge, FailedPostsAreRetriedWithGrowingJitteredPausesAndNothingIsLost) {
  status = -1;
  Send("x", false);
  Frames(1);
  // The four pauses add up to 1 + 2 + 4 + 8 = 15 seconds, or 18.75 with each one stretched by a
  // quarter, so 20 seconds are enough for five posts.
  Frames(60 * 20);
  ASSERT_GE(postTimes.size(), 5u);
  bool jittered = false;
  for (size_t i = 1; i < 5; ++i) {
    // Attempt i follows a nominal pause of 2 to the power i - 1 seconds, spread by a quarter
    // either way: for i = 4 the base is 8 and the pause lies between 6 and 10. The small extra
    // margins allow for posts going out on whole frames.
    const double pause = postTimes[i] - postTimes[i - 1], base = double(1 << (i - 1));
    EXPECT_GE(pause, 0.75 * base - 0.02) << i;
    EXPECT_LE(pause, 1.25 * base + 0.04) << i;
    // A deviation has to exceed 0.05 seconds to count, which is more than the rounding to frames
    // explains.
    jittered = jittered || std::abs(pause - base) > 0.05;
  }
  EXPECT_TRUE(jittered) << "the pauses are not all exactly 1, 2, 4, 8 s";
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 1u);
  EXPECT_TRUE(log.Contains("did not take the events", LogLevel::Warning));
  status = 200;
  // Even a fifth pause of 16 seconds stretched by a quarter, 20 in all, ends within these 25.
  Frames(60 * 25);
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 0u);
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(Bridge, A4xxStopsThePostingUntilTheNextStartOrANewTokenWhileOthersAreRetried) {
  struct Case {
    int status;
    // Of the codes tried, 408 and 429 are the 4xx ones that count as passing troubles and are
    // retried like a 5xx.
    bool permanent;
  } cases[] = {{401, true}, {403, true}, {400, true}, {413, true}, {408, false}, {429, false}, {500, false}, {503, false}};
  for (const auto& c : cases) {
    // A new start lifts the refusal left by the case before. Its undelivered event is still in the
    // file and may travel along, so the checks below count posts and not lines.
    Restart();
    posts.clear();
    log.lines.clear();
    status = c.status;
    Send("x", false);
    Deliver(60 * 10);
    if (c.permanent) {
      EXPECT_EQ(posts.size(), 1u) << c.status;
      EXPECT_TRUE(OrvaleJava::Uploader()->Refused()) << c.status;
      // The refusal must be logged once, not again in the frames that follow.
      int said = 0;
      for (const auto& l : log.lines) said += l.text.find("refused the events") != std::string::npos;
      EXPECT_EQ(said, 1) << c.status;
    } else {
      // With pauses of 1 and 2 seconds, at most 3.75 when stretched, a third post falls well
      // within the 10 seconds.
      EXPECT_GT(posts.size(), 2u) << c.status;
      EXPECT_FALSE(OrvaleJava::Uploader()->Refused()) << c.status;
    }
  }
  status = 401;
  Restart();
  posts.clear();
  Send("y", false);
  Deliver(60 * 5);
  ASSERT_EQ(posts.size(), 1u);
  status = 200;
  OrvaleJava::Init("token", "a3f19c0d7be24e6d8c15f0a9b7d2e4c6");  // the same token: still refused
  Frames(60);
  EXPECT_EQ(posts.size(), 1u);
  OrvaleJava::Init("a-new-token", "a3f19c0d7be24e6d8c15f0a9b7d2e4c6");
  Frames(2);
  EXPECT_EQ(posts.size(), 2u);
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 0u);
  Restart();  // and a start asks again: everything refused before goes now
  Deliver(5);
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 0u);
  EXPECT_FALSE(OrvaleJava::Uploader()->Refused());
}

TEST_F(Bridge, WithNoTokenNothingIsPostedAndThatIsSaidOnce) {
  // The fixture's constructor has already attached with a token, so the bridge is taken down and
  // attached again with an empty one.
  OrvaleJava::Detach();
  Attach("");
  Send("a", false);
  Send("b", false);
  Frames(60 * 10);
  EXPECT_TRUE(posts.empty());
  int said = 0;
  for (const auto& l : log.lines) said += l.text.find("no token") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(Bridge, EventsNotDeliveredBeforeTheGameStoppedGoAtTheNextStart) {
  Send("delivered", false);
  Frames(2);
  ASSERT_EQ(posts.size(), 1u);
  status = -1;
  Send("kept1", false);
  Send("kept2", true);
  Frames(2);
  OrvaleJava::Detach();
  status = 200;
  // Cleared so that posts[0] below is the first post of the second start.
  posts.clear();
  received.clear();
  Attach();
  Deliver(2);
  ASSERT_EQ(posts.size(), 1u);
  // The size is taken before Answer sorts out known ids, so a line delivered earlier and sent
  // again would show here as a third.
  ASSERT_EQ(posts[0], 2u) << "the two undelivered lines, not the delivered one";
  EXPECT_EQ(received[0]["name"], "kept1");
  EXPECT_EQ(received[1]["name"], "kept2");
}

TEST_F(Bridge, ABacklogOverTheResumeLimitArrivesWholeOverTwoStarts) {
  // Over 8 MiB: more than an earlier build read at a start, and many posts long.
  OrvaleJava::Detach();
  // 23592 + 50 = 23642 lines. Each is 383 bytes and a line feed, together 9078528 bytes, which is
  // above the 8388608 of 8 MiB.
  const int lines = 9 * 1024 * 1024 / 400 + 50;
  WriteBacklog(lines);
  Attach();
  Send("live_at_start", false);  // an event of this run, written behind the whole backlog
  // Few enough frames to stop in the middle of the backlog; the two checks below make sure that it
  // was neither barely begun nor already finished.
  Deliver(8);
  ASSERT_GT(received.size(), 1u);
  ASSERT_LT(received.size(), size_t(lines)) << "the first start ends half way";
  Restart();
  Send("live_second", true);
  Deliver(100);
  std::multiset<std::string> ids = ReceivedIds();
  // Answer keeps an id just once, so a count other than 1 here means that a line was lost.
  for (int i = 0; i < lines; ++i) ASSERT_EQ(ids.count("backlog-" + std::to_string(i)), 1u) << i;
  int live = 0;
  for (const auto& e : received) live += e["name"] == "live_at_start" || e["name"] == "live_second";
  EXPECT_EQ(live, 2);
  EXPECT_EQ(received.size(), size_t(lines) + 2);
  // A post answered after the stop is sent again at the next start; its ids let the intake drop it.
  EXPECT_LE(duplicates, int(EventUploader::kMaxLinesPerPost));
  EXPECT_EQ(OrvaleJava::Uploader()->Pending(), 0u);
}

TEST_F(Bridge, DuringAnOutageTheMemoryHoldsABoundedPartAndTheFileTheRest) {
  status = -1;
  for (int i = 0; i < 5000; ++i) Send("many", true);
  Frames(2);
  OrvaleJava::Events()->WaitIdle();
  // The bound is the lines read ahead from the file plus those of one post, however many of the
  // 5000 were sent.
  EXPECT_LE(OrvaleJava::Uploader()->Pending(), EventLog::Limits{}.readyLines + EventUploader::kMaxLinesPerPost);
  status = 200;
  // The outage lasted a few frames, so the pause now running is an early one and two seconds
  // outlast it. Deliver then lets the writer thread refill the memory from the file before each
  // frame.
  Frames(60 * 2);
  Deliver(40);
  EXPECT_EQ(received.size(), 5000u);
}

TEST_F(Bridge, ACutLastLineIsRemovedSoEveryLineOfTheFileIsWholeJson) {
  Send("first", false);
  Frames(2);
  OrvaleJava::Detach();
  {  // a crash cut the last line short
    // Without a line feed at the end: if the piece stayed, the next event would be written onto it
    // and both would become one unreadable line.
    std::ofstream(dir / "events.jsonl", std::ios::app) << "{\"name\":\"cut";
  }
  posts.clear();
  received.clear();
  Attach();
  Send("app_start", false);
  Deliver(2);
  const auto lines = ReadLines(dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_TRUE(json::accept(l)) << l;
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["name"], "app_start");
  EXPECT_TRUE(log.Contains("cut short", LogLevel::Warning));
}

TEST_F(Bridge, AShortWriteLeavesNoPartOfALineBehind) {
  Send("first", false);
  Frames(2);
  const auto size = std::filesystem::file_size(dir / "events.jsonl");
  // The file may grow by 40 bytes more: the next line is written in part (a full disk does that).
  struct sigaction ignore{}, old{};
  // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write merely comes up short or fails.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  // Less than a line needs, as the id alone has 32 characters, so a part fits and the rest does
  // not. Just the soft limit is lowered, since a process may raise that again up to the hard one.
  small.rlim_cur = size + 40;
  setrlimit(RLIMIT_FSIZE, &small);
  Send("does_not_fit", false);
  // The limit holds for the whole process, so it is put back right after the one call. The test
  // therefore relies on SendEvent writing the line before it returns.
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &old, nullptr);
  // Back at the exact old size: the part that did fit has been taken off again.
  EXPECT_EQ(std::filesystem::file_size(dir / "events.jsonl"), size);
  Send("after", false);
  Frames(2);
  const auto lines = ReadLines(dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_TRUE(json::accept(l)) << l;
  std::vector<std::string> names;
  for (const auto& e : received) names.push_back(e["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "does_not_fit", "after"})) << "it still travels from memory";
  EXPECT_TRUE(log.Contains("Cannot write to the event file", LogLevel::Warning));
}

TEST_F(Bridge, EachLineCarriesItsOwnIdAndASequenceThatGoesOnOverStarts) {
  Send("a", true);
  Send("b", true);
  Restart();
  Send("c", false);
  Frames(2);
  const auto lines = ReadLines(dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  std::set<std::string> ids;
  for (size_t i = 0; i < lines.size(); ++i) {
    const json l = json::parse(lines[i]);
    ASSERT_TRUE(l["id"].is_string());
    EXPECT_EQ(l["id"].get<std::string>().size(), 32u);
    ids.insert(l["id"]);
    // The restart lies between the second and the third line, and the third must still carry 3.
    EXPECT_EQ(l["seq"], i + 1);
    EXPECT_FALSE(l["event"].contains("id")) << "the record stays as it was sent";
    EXPECT_FALSE(l["event"].contains("seq"));
  }
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(Bridge, NoOneFieldCanPutMegabytesIntoALine) {
  const std::string huge(1 << 20, 'i');
  // Two oversized values go in, the identifier within the event and the last argument, hence the
  // expected cut of 2. The next call again has two, its name and its text.
  OrvaleJava::SendEvent("big", "{\"level\":1,\"device_idfa\":\"" + huge + "\",\"batch_mode\":true}", huge);
  OrvaleJava::SendEvent(std::string(1000, 'n'), huge, "");  // not JSON: travels as a text
  const auto lines = ReadLines(dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) {
    EXPECT_LT(l.size(), 12000u);
    const json j = json::parse(l);
    EXPECT_EQ(j["cut"], 2);
  }
  EXPECT_EQ(json::parse(lines[0])["event"]["level"], 1);
  // A cut never splits an escape, a surrogate pair or a character: the line stays JSON.
  for (const std::string unit : {"\u00e9", "\\u00e9", "\\ud83d\\ude00", "\\\"", "\u4e2d"}) {
    std::string text;
    while (text.size() < 5000) text += unit;
    // The longest unit, the escaped surrogate pair, has 12 characters. Moving the text by 0 to 11
    // places therefore lets a cut at a fixed length fall on each position within it, and within
    // the shorter units too.
    for (size_t shift = 0; shift < 12; ++shift) {
      OrvaleJava::SendEvent("units", "{\"context\":\"" + std::string(shift, 'a') + text + "\"}", "");
      const json j = json::parse(ReadLines(dir / "events.jsonl").back());
      EXPECT_EQ(j["cut"], 1) << unit << " " << shift;
      EXPECT_LE(j["event"]["context"].get<std::string>().size(), 4096u);
    }
  }
  // An advertising-id file of megabytes is no identifier.
  std::ofstream(dir / "advertising-id") << huge;
  OrvaleJava::determineAdvertisingInfo();
  EXPECT_EQ(OrvaleJava::IDFA(), "00000000-0000-0000-0000-000000000000");
}

// The event file on its own, with small limits.
class EventFile : public ::testing::Test {
 protected:
  // Small enough to be reached quickly: about 650 lines of 100 bytes fill the 64 KiB for
  // undelivered lines, and some 80 delivered ones make up the 8 KiB after which the file is
  // compacted.
  EventLog::Limits Small() {
    EventLog::Limits l;
    l.maxUndeliveredBytes = 64 << 10;
    l.compactAfterBytes = 8 << 10;
    return l;
  }
  std::string Path() const { return dir.Path() + "/events.jsonl"; }
  TempDir dir;
};

TEST_F(EventFile, TheUndeliveredPartStaysUnderItsCapTheOldestGoingFirst) {
  std::vector<std::pair<LogLevel, std::string>> messages;
  {
    EventLog events(Path(), false, Small());
    for (int i = 0; i < 2000; ++i) {
      events.Append(BacklogLine(i, 100));
      // Lets the writer thread catch up now and then, so the cap is met repeatedly while lines are
      // still coming in.
      if (i % 100 == 0) events.WaitIdle();
    }
    events.WaitIdle();
    // About 200 KB are written and 64 KiB may stay, so roughly 1350 of the 2000 lines have to go.
    EXPECT_GT(events.GetStats().dropped, 1000u);
    messages = events.TakeMessages();
  }
  EXPECT_LE(std::filesystem::file_size(Path()), 64u << 10);
  const auto lines = ReadLines(Path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), BacklogLine(1999, 100)) << "the newest stay";
  for (const auto& l : lines) EXPECT_TRUE(json::accept(l)) << l;
  int said = 0;
  for (const auto& [level, text] : messages) said += text.find("cap") != std::string::npos;
  EXPECT_EQ(said, 1) << "said once, then counted";
}

TEST_F(EventFile, TheDeliveredPartIsCompactedAwayAndTheMarkStillFitsAfterARestart) {
  {
    EventLog events(Path(), true, Small());
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < 50; ++i) events.Append(BacklogLine(round * 50 + i, 100));
      events.WaitIdle();
      uint64_t end = 0;
      // Both limits are far above the 50 lines of a round, so Take returns the whole round, and
      // the end of its last line marks everything before it as delivered.
      for (auto& l : events.Take(1000, 1 << 20)) end = l.end;
      events.MarkDelivered(end);
      events.WaitIdle();
    }
    EXPECT_GT(events.GetStats().compactions, 0u);
    events.Append(BacklogLine(5000, 100));  // one line not delivered
  }
  // Twice the compaction threshold, which leaves room for a delivered part that has not yet grown
  // enough to be removed.
  EXPECT_LT(std::filesystem::file_size(Path()), 16u << 10) << "about 100 KB were delivered";
  EventLog again(Path(), true, Small());
  again.WaitIdle();
  auto ready = again.Take(1000, 1 << 20);
  ASSERT_EQ(ready.size(), 1u) << "only the line not delivered";
  EXPECT_EQ(ready[0].text, BacklogLine(5000, 100));
  // The last line was made from index 5000 and so carries seq 5001; the next one is 5002, read
  // from the line itself and not counted from the lines still in the file.
  EXPECT_EQ(again.NextSeq(), 5002u) << "the sequence goes on past the compacted lines";
}

}  // namespace
