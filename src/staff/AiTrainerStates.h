#pragma once
// AiTrainerStates: the trainer's round — look for an untaken training, walk to it, help it finish.
#include <cstdint>

enum class AiTrainerStates : int32_t { FindEmptyTrainingArea = 0, GoIntoTrainingLocation = 1, StartTraining = 2 };
