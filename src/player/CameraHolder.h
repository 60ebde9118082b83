#pragma once
// CameraHolder: flies the main camera to a place and back, handing each flight to the caller as a
// sequence; the follow rig is off from the flight out until the camera is back.
#include <glm/glm.hpp>

#include "economy/ICameraFlight.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Sequence.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FollowRig;

class CameraHolder : public Component, public ICameraFlight {
 public:
  // The camera sits this far above and behind the place it shows.
  static constexpr glm::vec3 kViewOffset{0, 10.5f, -8.5f};

  SequencePtr CameraMoveAnimationToPosition(Transform& movePosition) override;
  SequencePtr CameraBackToPlayer() override;

  float m_CameraMoveTime = 0.8f;
  float m_CameraMoveDelayForward = 0.2f;
  float m_CameraMoveDelayBackward = 0.2f;
  Ease m_CameraMoveEase = Ease::InOutSine;
  Ref<FollowRig> m_CameraBrain;
  glm::vec3 movePosition{0};
  bool IsFlying() const { return m_Flying; }

  template <class V>
  void Visit(V& v) {
    v("m_CameraMoveTime", m_CameraMoveTime);
    v("m_CameraMoveDelayForward", m_CameraMoveDelayForward);
    v("m_CameraMoveDelayBackward", m_CameraMoveDelayBackward);
    v("m_CameraMoveEase", m_CameraMoveEase);
  }

 protected:
  // A flight cut short by the scene going away no longer holds the interstitials back.
  void OnDestroyed() override;

 private:
  bool m_Flying = false;  // out, and not yet back at the player
};
