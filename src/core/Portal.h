#pragma once
// Portal: a doorway to another scene. When the player walks in it covers the screen, saves
// everything, changes scene, loads everything into the new scene and uncovers the screen.
// A door between gyms names the gym it leads to (m_Level, an entry of the game's level list): the
// level loader is told before the save, so the game scene that comes next builds that gym, and a
// restart comes back to it. The traveller is put on the spawn point (in front of the door) before
// the save, so that a later return finds them there rather than in the doorway.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Transform;

class Portal : public Component {
 public:
  enum class DestinationIdentifier { A = 0, B = 1, C = 2, D = 3, E = 4 };

  // The player's collider touched the portal's trigger. A walk back in while the change of
  // scene is under way starts nothing more. The traveller, when given, is put on the spawn point
  // before the save.
  void PlayerEntered(SceneObject* traveller = nullptr);

  int sceneToLoad = -1;
  int m_Level = -1;  // the gym of the level list to go to; -1: the scene builds what it would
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
    v("m_Level", m_Level);
  }

  // True from the walk in until the portal's work is done (the screen covers, the scenes change).
  bool IsTransiting() const { return m_Transiting; }

 protected:
  // The portal's own trigger collider: the player walking in starts the change of scene.
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Transition();

  bool m_Transiting = false;
  Ref<SceneObject> m_Traveller;
};

class Text;

// The sign over a door between gyms, naming the gym behind it ("GYM 2").
class PortalSign : public Component {
 public:
  int m_Gym = 1;
  Ref<Text> m_Text;

  template <class V>
  void Visit(V& v) {
    v("m_Gym", m_Gym);
  }

 protected:
  void OnStart() override;
};
