#pragma once
// GymPrefabs: the building itself — the hall's floor and outer walls with the walkable surface the
// navigation mesh is made from, the sun, and the main camera that follows the player.
#include <memory>

class Material;
class Scene;
class SceneObject;

void RegisterGymPrefabs();

namespace GymPrefabs {
// A hall of the level's size: "GymHall" with its WalkableFloor, tiles, walls and sun.
SceneObject& Hall(Scene& s, SceneObject* parent);
// "MainCamera": camera, follow rig (it finds the player when it starts) and the audio listener.
SceneObject& MainCamera(Scene& s, SceneObject* parent);
// The tiles every hall's floor shares; the developer's palettes and the remote palette retint them.
std::shared_ptr<Material> FloorMaterial();
}  // namespace GymPrefabs
