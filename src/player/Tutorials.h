#pragma once
// Tutorials: the control hint shown when a game starts and hidden at the first touch.
#include "core/CorePorts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Tutorials : public Component, public ITutorialHints {
 public:
  void EnablePillowControlTutorial() override;
  void DisablePillowControlTutorial() override;

  Ref<SceneObject> m_Tutorial;

  template <class V>
  void Visit(V& v) {
    v("m_Tutorial", m_Tutorial, kRequired);
  }
};
