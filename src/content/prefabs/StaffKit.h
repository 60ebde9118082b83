#pragma once
// StaffKit: the look of the three hireable workers — for each of them three levels of body parts
// and outfit colours, their WorkerStats data, their animation graphs, and the upgrade panel's colours.
#include <memory>

#include <glm/glm.hpp>

#include "platform/anim/AnimatorController.h"
#include "staff/WorkerStats.h"

namespace StaffKit {

enum class Worker { Receptionist, Trainer, Plumber };

// Work values per level: the receptionist's seconds per customer, the trainer's added training
// speed, the plumber's repair speed.
WorkerStatsPtr Stats(Worker worker);
// The outfit colour a worker wears at a level (1..3), for the portraits of the panel.
glm::vec4 ShirtColor(Worker worker, int level);
ControllerPtr WorkerController();

}  // namespace StaffKit
