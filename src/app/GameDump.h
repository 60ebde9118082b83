#pragma once
// GameDump: the members a scripted run's snapshot carries about the gym's systems.
namespace GameDump {
void RegisterAll();
}
