#pragma once
// GamePrefabs: registers every prefab and configurable component the level files may name.
namespace GamePrefabs {
void RegisterAll();
}
