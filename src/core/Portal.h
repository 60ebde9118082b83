#pragma once
// Portal: a doorway to another scene. When the player walks in it covers the screen, saves
// everything, changes scene, loads everything into the new scene and uncovers the screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Transform;

class Portal : public Component {
 public:
  enum class DestinationIdentifier { A = 0, B = 1, C = 2, D = 3, E = 4 };

  // The player's collider touched the portal's trigger.
  void PlayerEntered();

  int sceneToLoad = -1;
  float fadeOutTime = 1.0f;
  float fadeInTime = 2.0f;
  float fadeWaitTime = 0.5f;
  Ref<SceneObject> spawnPoint;
  DestinationIdentifier destination = DestinationIdentifier::A;

  template <class V>
  void Visit(V& v) {
    v("sceneToLoad", sceneToLoad);
    v("fadeOutTime", fadeOutTime);
    v("fadeInTime", fadeInTime);
    v("fadeWaitTime", fadeWaitTime);
    v("spawnPoint", spawnPoint);
  }

 private:
  Routine Transition();
};
