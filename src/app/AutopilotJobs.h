#pragma once
// The autopilot's jobs in the gym: where each kind of work is and when it is over.
namespace AutopilotJobs {
void RegisterAll();
}
