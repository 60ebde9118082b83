#pragma once
// ActivateReward: on the player; standing still on the money bag opens its offer while a video is
// ready. The player must have come to the bag: one that turns up under a player already standing
// still (paying into a spot, say) waits until the player has moved, so the offer never pops up in the
// middle of something else.
#include "economy/IPlayerMover.h"
#include "economy/IRewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Reward;

class ActivateReward : public Component {
 public:
  Ref<IPlayerMover> m_Mover;
  Ref<Reward> m_Reward;
  // The rewarded video the bag offers; its builder gives it the publisher's, a test one of its own.
  IRewardedVideo* m_RewardedVideo = nullptr;

  template <class V>
  void Visit(V& v) {
    v("m_Mover", m_Mover);
  }

 protected:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool m_WaitForAStep = false;  // the bag came out under a player standing still
};
