#pragma once
// GameProgressionManager: offers the purchase spots in the order the gym grows. After a purchase
// (and once at start) it flies the camera to every spot whose turn has come and puts it on offer.
#include <glm/glm.hpp>
#include <vector>

#include "economy/IGameProgression.h"
#include "economy/MovementRequests.h"
#include "economy/ProgressLabel.h"
#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class FollowRig;

class GameProgressionManager : public Component, public IGameProgression {
 public:
  // The camera looks at a spot from this height, this far south of it.
  static constexpr float kViewHeight = 12.5f;
  static constexpr float kViewBack = 10.5f;

  void UnlockAreas();
  bool WillBeUnlockAreas() override;
  bool OrUnlock(int i) const;
  bool IsSweeping() const { return m_Sweeping; }

  static inline Event<>& m_DisableMovement = MovementRequests::m_Disable;
  static inline Event<>& m_EnableMovement = MovementRequests::m_Enable;

  // The growth order. A level file gives it as two lists of the same length: the spot of each
  // entry, and the spots each entry waits for.
  std::vector<ProgressLabel> m_ProgressLabels;
  std::vector<Ref<PurchareArea>> m_UnlockPurchareAreas;
  std::vector<std::vector<Ref<PurchareArea>>> m_NeedToBeUnlocked;
  float m_CameraMoveTime = 0.8f;
  float m_CameraMoveDelayForward = 0.5f;
  float m_CameraMoveDelayBackward = 0.2f;
  Ease m_CameraMoveEase = Ease::InOutSine;
  Ref<FollowRig> m_CameraBrain;
  bool m_FirstItem = false;
  glm::vec3 movePosition{0};

  template <class V>
  void Visit(V& v) {
    v("m_UnlockPurchareAreas", m_UnlockPurchareAreas);
    v("m_NeedToBeUnlocked", m_NeedToBeUnlocked);
    v("m_CameraMoveTime", m_CameraMoveTime);
    v("m_CameraMoveDelayForward", m_CameraMoveDelayForward);
    v("m_CameraMoveDelayBackward", m_CameraMoveDelayBackward);
    v("m_CameraMoveEase", m_CameraMoveEase);
  }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // A sweep cut short by the scene going away no longer holds the interstitials back.
  void OnDestroyed() override;
  void OnStart() override;

 private:
  bool IsDue(int i) const;
  void QueueFlights();
  void FlightsDone();
  void Finish();

  Subscription m_OnPurchase;
  bool m_Sweeping = false;
  bool m_SweepPending = false;
};
