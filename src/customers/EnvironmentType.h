#pragma once
// EnvironmentType: which list of the registry a piece of equipment belongs to.
#include <cstdint>

enum class EnvironmentType : int32_t {
  Trainers = 0,              // training equipment, handed out at the reception desk
  AdditionalActivities = 1,  // showers, taken after training
};
