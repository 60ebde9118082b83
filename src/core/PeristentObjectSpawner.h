#pragma once
// PeristentObjectSpawner: creates the objects that live for the whole run (the loading screen, the
// fader), once per process, however many scenes hold a spawner.
#include <functional>

#include "platform/core/Component.h"

class Scene;

class PeristentObjectSpawner : public Component {
 public:
  using Prefab = std::function<SceneObject*(Scene&)>;
  Prefab persistentObjectPrefab;
  static inline bool hasSpawned = false;

 protected:
  void OnCreated() override;
};
