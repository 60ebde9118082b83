#pragma once
// CameraTransition: a whole camera visit for a worker upgrade: the upgrade panel closes, the
// camera flies to the worker, the worker is upgraded on arrival, and the camera comes back.
#include <functional>

#include <glm/glm.hpp>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "staff/IWorkerCameraVisit.h"

class FollowRig;
class IWorkerStats;
class Joystick;

class CameraTransition : public Component, public IWorkerCameraVisit {
 public:
  // The camera sits this far above and behind the worker it shows.
  static constexpr glm::vec3 kViewOffset{0, 14.5f, -12.5f};

  void CameraMoveAnimation(SceneObject& target, IWorkerStats& worker);
  // Closes the panel for the flight and opens it again once the camera is back.
  void VisitWorker(SceneObject& target, IWorkerStats& worker, Component* panel, PanelAction closePanel,
                   PanelAction openPanel) override;

  float m_CameraMoveTime = 0.9f;
  float m_CameraMoveDelayForward = 0.2f;
  float m_CameraMoveDelayBackward = 0.2f;
  Ease m_CameraMoveEase = Ease::InOutSine;
  glm::vec3 m_CameraMovePosition{0};
  Ref<Joystick> m_FloatingJoystick;
  Ref<FollowRig> m_CameraBrain;
  Ref<Component> m_UpgradePanel;
  // How the visit closes and reopens the worker upgrade panel; the staff's panel sets them.
  std::function<void(Component& panel)> m_DiActivatePanel;
  std::function<void(Component& panel)> m_ActivatePanel;

  template <class V>
  void Visit(V& v) {
    v("m_CameraMoveTime", m_CameraMoveTime);
    v("m_CameraMoveDelayForward", m_CameraMoveDelayForward);
    v("m_CameraMoveDelayBackward", m_CameraMoveDelayBackward);
    v("m_CameraMoveEase", m_CameraMoveEase);
    v("m_UpgradePanel", m_UpgradePanel);
  }

 protected:

 private:
  void Back();
};
