#pragma once
// AiControllerStates: the states of a customer's visit.
#include <cstdint>

enum class AiControllerStates : int32_t {
  EnterGym = 0,
  WaitUnusuableObjectFix = 1,
  StartActivitie = 2,
  LoopActivitie = 3,
  EndActivitie = 4,
  LeaveGym = 5,
};
