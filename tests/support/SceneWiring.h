#pragma once
// SceneWiring: what the game's scene builder does once a scene is built, for a test scene: the
// scene's shared objects (stick, camera rig, save system, wallet, game manager, coin icons, money
// pool, money bag ...) found under its roots and handed to every object that uses one and has none.
#include <vector>

#include "content/SceneServices.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

inline SceneServices ServicesOf(const Scene& scene) {
  std::vector<SceneObject*> roots;
  for (auto& root : scene.Roots()) roots.push_back(root.get());
  return SceneServices::From(roots);
}
// Every object of the scene.
inline void WireScene(const Scene& scene) {
  const SceneServices services = ServicesOf(scene);
  for (auto& root : scene.Roots()) services.Wire(*root);
}
// One object built after the scene was wired.
inline void WireObject(const Scene& scene, SceneObject& o) { ServicesOf(scene).Wire(o); }
