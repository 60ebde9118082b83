#pragma once
// Tutorials: the control hint shown when a game starts and hidden at the first touch. Once the
// player has moved it is remembered in the save, and a later game opens without the hint.
#include "core/CorePorts.h"
#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Mover;
class SavingWrapper;
class SaveableEntity;

class Tutorials : public Component, public ITutorialHints, public ISaveable {
 public:
  void EnablePillowControlTutorial() override;
  void DisablePillowControlTutorial() override;

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  Ref<SceneObject> m_Tutorial;
  // True once the first touch (or step with the keys) has sent the hint away.
  bool m_HasMoved = false;
  Ref<SavingWrapper> m_SavingWrapper;
  // The player's character: once it has walked (with the stick, the keys or the autopilot) the
  // hint has done its job. Found when the hint starts.
  Ref<Mover> m_Mover;

  template <class V>
  void Visit(V& v) {
    v("m_Tutorial", m_Tutorial, kRequired);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
  }

 protected:
  void OnStart() override;
  void OnFrame() override;
};
