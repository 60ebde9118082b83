#pragma once
// InteractiveObjectEnum: the kinds of gym equipment a customer can use.
#include <cstdint>

enum class InteractiveObjectEnum : int32_t {
  WeightBar_Bench = 0,
  Shower = 1,
  Tredmil = 2,
  DumbelBench = 3,
  PullUp = 4,
  Bicycle = 5,
  BackMachine = 6,
};
