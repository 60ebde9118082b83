#pragma once
// SceneWiring: what the game's scene builder does once a scene is built, for a test scene: the
// scene's shared objects (stick, camera rig, save system, wallet, game manager, coin icons, money
// pool, money bag ...) found under its roots and handed to every object that uses one and has none;
// then, as the game's scene builder does, every reference marked required or handed out must be set
// (a LevelError names the first that is not).
#include <vector>

#include "content/LevelFile.h"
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
  for (auto& root : scene.Roots()) LevelFile::CheckWired(*root, "the test scene");
}
// One object built after the scene was wired.
inline void WireObject(const Scene& scene, SceneObject& o) {
  ServicesOf(scene).Wire(o);
  LevelFile::CheckWired(o, "the test scene");
}
