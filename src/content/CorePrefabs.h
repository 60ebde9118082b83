#pragma once
// Prefabs of the game's core: the objects kept for the whole run (loading screen, fader) and the
// systems every game scene carries (save system, game manager, wallet, coin display).
class Scene;
class SceneObject;

namespace CorePrefabs {
SceneObject* PersistentObjects(Scene& scene);
SceneObject* LoadingScene(Scene& scene);
SceneObject* GameSystems(Scene& scene);
}  // namespace CorePrefabs
