#pragma once
// MachinePlaces: the places round a machine that someone walks to, from the machine: where its
// repair is done and where tips land for the player and for the trainer. The level generator
// (tools/levels/make_gym.py) reads these lines to keep every such place on the floor, so each stays
// one constexpr line.
#include <glm/glm.hpp>

inline constexpr glm::vec3 kMachineRepairPlace{-2.0f, 0, 1.2f};
inline constexpr glm::vec3 kMachinePlayerTip{0, 0, 3.0f};
inline constexpr glm::vec3 kMachineTrainerTip{-2.2f, 0, 0.6f};
