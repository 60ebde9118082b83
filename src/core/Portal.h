#pragma once
// Portal: a doorway to another scene. When the player walks in it covers the screen, saves
// everything, changes scene, loads everything into the new scene and uncovers the screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Transform;

class Portal : public Component {
 public:
  enum class DestinationIdentifier { A = 0, B = 1, C = 2, D = 3, E = 4 };

  // The player's collider touched the portal's trigger. A walk back in while the change of
  // scene is under way starts nothing more.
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

 protected:
  // The portal's own trigger collider: the player walking in starts the change of scene.
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Transition();

  bool m_Transiting = false;
};
