// The stretches with nothing affordable, from the sim's looks once a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AffordableWaits.h"

namespace {

struct Look {
  bool affordable = false, bought = false;
};

struct Case {
  const char* name;
  std::vector<Look> looks;  // one a second from second 1 on
  double longest;
  std::vector<AffordableWaits::Wait> noted;
};

TEST(AffordableWaits, StretchesRunFromOneAffordableLookToTheNext) {
  const Look no{}, yes{true, false}, stepBought{false, true}, boughtAndMore{true, true};
  auto repeat = [](Look l, int n) { return std::vector<Look>(static_cast<size_t>(n), l); };
  auto join = [](std::vector<std::vector<Look>> parts) {
    std::vector<Look> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      {"always affordable", repeat(yes, 100), 1, {}},
      {"a short stretch is not noted", join({repeat(no, 20), {yes}}), 21, {}},
      {"a long one is, ending where it ended", join({repeat(no, 40), {yes}, repeat(no, 35), {yes}}), 41,
       {{41, 41}, {77, 36}}},
      // The coins for a worker's step came and went between the looks at seconds 50 and 51: the
      // stretch ends at 50, not at the next affordable look.
      {"a step bought between looks ends the stretch", join({repeat(no, 50), {stepBought}, repeat(no, 39), {yes}}), 50,
       {{50, 50}, {91, 41}}},
      // A look that saw the step affordable already ended the stretch: the purchase changes nothing.
      {"a step seen affordable first", join({repeat(no, 40), {yes}, {stepBought}, repeat(no, 10), {yes}}), 41,
       {{41, 41}}},
      {"bought and affordable at once", join({repeat(no, 45), {boughtAndMore}}), 45, {{45, 45}}},
  };
  for (const Case& c : cases) {
    AffordableWaits waits(0);
    double now = 0;
    for (const Look& l : c.looks) waits.Look(++now, l.affordable, l.bought);
    EXPECT_DOUBLE_EQ(waits.Longest(), c.longest) << c.name;
    ASSERT_EQ(waits.Noted().size(), c.noted.size()) << c.name;
    for (size_t i = 0; i < c.noted.size(); ++i) {
      EXPECT_DOUBLE_EQ(waits.Noted()[i].ended, c.noted[i].ended) << c.name << " #" << i;
      EXPECT_DOUBLE_EQ(waits.Noted()[i].seconds, c.noted[i].seconds) << c.name << " #" << i;
    }
  }
}

TEST(AffordableWaits, CountsFromTheStartItIsGiven) {
  AffordableWaits waits(100);
  for (double t = 101; t <= 140; ++t) waits.Look(t, false, false);
  waits.Look(141, true, false);
  EXPECT_DOUBLE_EQ(waits.Longest(), 41);
  ASSERT_EQ(waits.Noted().size(), 1u);
  EXPECT_DOUBLE_EQ(waits.Noted()[0].ended, 41) << "seconds since the start";
}

}  // namespace
