#include "core/PeristentObjectSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void PeristentObjectSpawner::OnCreated() {
  if (hasSpawned) return;
  if (!persistentObjectPrefab) {
    Log::Error("The persistent object spawner on \"" + Name() + "\" has no template to spawn.");
    return;
  }
  Engine& engine = *Engine::Current();
  // Built straight into the scene of objects kept across scene changes, then brought into play.
  SceneObject* root = persistentObjectPrefab(engine.PersistentScene());
  hasSpawned = true;
  if (root) engine.Place(*root);
}
