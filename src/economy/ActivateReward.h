#pragma once
// ActivateReward: on the player; standing still on the money bag opens its offer while a video is
// ready.
#include "economy/IPlayerMover.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Reward;

class ActivateReward : public Component {
 public:
  Ref<IPlayerMover> m_Mover;
  Ref<Reward> m_Reward;

  template <class V>
  void Visit(V& v) {
    v("m_Mover", m_Mover);
  }

 protected:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
