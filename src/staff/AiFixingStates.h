#pragma once
// AiFixingStates: the plumber's round — look for an unclaimed broken machine, walk to it, repair it.
#include <cstdint>

enum class AiFixingStates : int32_t { FindBrokenEnvironment = 0, GoIntoBrokenEnvironment = 1, StartFixing = 2 };
