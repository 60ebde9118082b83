#pragma once
// Tutorial: one step of the first game's walk-through, a zone on the floor marked by an arrow.
// When the player reaches it and its condition holds, it shrinks away and switches on the next
// step, flying the camera to show what comes next where the step asks for it.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class FollowRig;
class GameProgressionManager;
class Joystick;
class PurchareArea;
class ReceptionDesk;
class TrainingArea;
class TutorialManager;

class Tutorial : public Component {
 public:
  // Who reads the desk's "first customer has paid" and the training place's "first customer is
  // training", when the builder gives them (tools and tests); unset, the desk and the place answer.
  std::function<bool(ReceptionDesk& desk)> m_ReadFirstClientPaid;
  std::function<bool(TrainingArea& trainingArea)> m_ReadFirstClient;

  void ActivateObjects();
  void CameraMoveAnimation();
  bool IsCompleted() const { return m_Completed; }

  // Scene event: switches on the next step's objects. The authored targets are its binding; the last
  // step of the chain names the manager it marks passed, and the step after the tutorial's own
  // purchase (which offers nothing new by itself) names the progression it hands the gym over to,
  // once the step's camera flight is back.
  Event<> m_GameObjects;
  std::vector<Ref<SceneObject>> m_GameObjectsTargets;
  Ref<TutorialManager> m_TutorialPassedTarget;
  Ref<GameProgressionManager> m_UnlockAreasTarget;

  Ref<ReceptionDesk> m_ReceptionDesk;
  Ref<PurchareArea> m_PurchareArea;
  Ref<TrainingArea> m_TrainingArea;
  glm::vec3 m_CameraMovePosition{0, 12, -10};
  float m_CameraMoveTime = 0.8f;
  float m_CameraMoveDelayForward = 0.2f;
  Ease m_CameraMoveEase = Ease::InOutSine;
  float m_CameraMoveDelayBackward = 0.2f;
  Ref<Joystick> m_FloatingJoystick;
  Ref<FollowRig> m_CameraBrain;
  glm::vec3 movePosition{0};

  template <class V>
  void Visit(V& v) {
    v("m_GameObjectsTargets", m_GameObjectsTargets);
    v("m_TutorialPassedTarget", m_TutorialPassedTarget);
    v("m_UnlockAreasTarget", m_UnlockAreasTarget);
    v("m_ReceptionDesk", m_ReceptionDesk);
    v("m_PurchareArea", m_PurchareArea);
    v("m_TrainingArea", m_TrainingArea);
    v("m_CameraMovePosition", m_CameraMovePosition);
    v("m_CameraMoveTime", m_CameraMoveTime);
    v("m_CameraMoveDelayForward", m_CameraMoveDelayForward);
    v("m_CameraMoveEase", m_CameraMoveEase);
    v("m_CameraMoveDelayBackward", m_CameraMoveDelayBackward);
  }

 protected:
  void OnTriggerStay(Collider& other) override;

 private:
  bool FirstClientPaid();
  bool FirstClientTraining();
  void HandOver();
  bool m_Completed = false;
  bool m_Flying = false;
  bool m_HandedOver = false;
};
