#pragma once
// The presentation demo: a small bright gym — floor, walls, a desk, machines, customers strolling, a
// purchase spot with its price label, a coin counter, an options button — and a player capsule
// that the joystick walks. "DemoCrowd" is the same gym filled with 40 customers and 30 machines, the
// load the frame-time figures are taken with.
class Engine;

inline constexpr const char* kDemoScene = "Demo";
inline constexpr const char* kDemoCrowdScene = "DemoCrowd";

// Registers both demo scenes with the engine.
void RegisterDemoScene(Engine& engine);
