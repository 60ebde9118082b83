// The ring between the game and the audio callback: everything pushed arrives once, in order, while
// the other side runs on its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/CommandQueue.h"

namespace {

TEST(CommandQueue, FullRingRefusesUntilTheOtherSideTakes) {
  auto q = std::make_unique<CommandQueue>();
  AudioCommand c;
  for (size_t i = 0; i < CommandQueue::kCapacity; ++i) {
    c.seq = i;
    ASSERT_TRUE(q->Push(c));
  }
  EXPECT_FALSE(q->Push(c));
  AudioCommand out;
  ASSERT_TRUE(q->Pop(out));
  EXPECT_EQ(out.seq, 0u);
  EXPECT_TRUE(q->Push(c));
}

TEST(CommandQueue, EveryCommandArrivesOnceInOrderAcrossThreads) {
  auto q = std::make_unique<CommandQueue>();
  constexpr uint64_t kCount = 200000;
  std::vector<uint64_t> received;
  received.reserve(kCount);
  std::thread consumer([&] {
    AudioCommand c;
    while (received.size() < kCount)
      if (q->Pop(c)) received.push_back(c.seq);
  });
  AudioCommand c;
  for (uint64_t i = 0; i < kCount;) {
    c.seq = i;
    if (q->Push(c)) ++i;  // a full ring is retried, never waited on
  }
  consumer.join();
  ASSERT_EQ(received.size(), kCount);
  for (uint64_t i = 0; i < kCount; ++i) ASSERT_EQ(received[i], i);
}

}  // namespace
