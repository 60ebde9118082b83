#pragma once
// Prefabs of the game's core: the objects kept for the whole run (loading screen, fader) and the
// systems every game scene carries (save system, game manager, wallet, coin display).
class Scene;
class SceneObject;

namespace CorePrefabs {
SceneObject* PersistentObjects(Scene& scene);
SceneObject* LoadingScene(Scene& scene);
SceneObject* GameSystems(Scene& scene);
// A doorway to another scene: a floor trigger the player walks into, carrying the Portal (the
// level file sets the scene it leads to).
SceneObject& Portal(Scene& scene, SceneObject* parent);
}  // namespace CorePrefabs
