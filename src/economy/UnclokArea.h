#pragma once
// UnclokArea: the player's side of a purchase. While the player stands still on a spot, coins
// leave the wallet in steps and fly into it as bundles; the spot counts them as they land.
#include <functional>

#include "core/GameEvents.h"
#include "economy/IPlayerMover.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class MoneyObjectPool;
class PurchareArea;
class SaveProgression;
class SavingWrapper;
class Scene;

class UnclokArea : public Component {
 public:
  // Raised once for every spot a purchase unlocks; the game manager counts them.
  static inline Event<>& m_IncreaseHowMuchObjectCountUnlocked = GameEvents::IncreaseHowMuchObjectCountUnlocked;

  // Coins one payment step takes from a spot that still owes r coins, before the wallet limit.
  static int PaymentStep(int owed);

  // Builds the bundle that flies into a spot when the scene has no money pool.
  Prefab m_MoneyTemplate;

  Ref<PurchareArea> m_PurchareArea;
  Ref<IPlayerMover> m_Mover;
  Ref<SaveProgression> m_SaveProgression;
  Ref<MoneyObjectPool> m_MoneyObjectPool;
  Ref<SavingWrapper> m_SavingWrapper;
  bool m_Activated = false;
  float m_SpawnTimeMoneyMax = 0.06f;
  float m_SpawnTime = 0;
  float duration = 0.165f;
  float jumpTime = 0.5f;
  bool m_SpendingMoney = false;

  template <class V>
  void Visit(V& v) {
    v("m_Mover", m_Mover);
    v("m_SpawnTimeMoneyMax", m_SpawnTimeMoneyMax);
    v("duration", duration);
    v("jumpTime", jumpTime);
  }

 protected:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void PaymentStepOn(PurchareArea& spot);
  void Arrive(PurchareArea& spot, int amount);
  void SendUnlockEvent(PurchareArea& spot);
  // A bundle from the money pool that can never be collected; without a pool, one of our own.
  SceneObject* TakeBundle();
  void ReleaseBundle(SceneObject& bundle);
};
