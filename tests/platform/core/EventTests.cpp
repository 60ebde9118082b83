/*
 * Drives Event by subscribing handlers, invoking it and dropping the Subscription tokens that keep
 * them attached. The handlers record what reaches them, so the order and number of calls can be
 * checked afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

TEST(Event, DeliversInSubscriptionOrderAndStopsWhenTheTokenIsDropped) {
  Event<int> e;
  std::vector<int> seen;
  auto a = e.Subscribe([&](int v) { seen.push_back(v); });
  {
    auto b = e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
  }
  // b's token ended with the block, so this adds only 2; b's handler would have added 20.
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
  a.Reset();
  e.Invoke(3);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, HandlersMayUnsubscribeThemselvesAndOthersDuringDelivery) {
  Event<> e;
  int first = 0, second = 0, late = 0;
  Subscription s1, s2, s3;
  s1 = e.Subscribe([&] {
    ++first;
    s1.Reset();
    s2.Reset();  // removed before its turn: not called
    s3 = e.Subscribe([&] { ++late; });  // added during delivery: next time only
  });
  s2 = e.Subscribe([&] { ++second; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 1);
}

TEST(Event, TokenOutlivingTheEventIsHarmless) {
  Subscription token;
  {
    Event<> e;
    token = e.Subscribe([] {});
  }
  // The event is already destroyed here, so Reset must cope without it.
  token.Reset();
  SUCCEED();
}
