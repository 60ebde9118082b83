#pragma once
// CollectMoney: the player's money collector — every bundle it walks over flies to the wallet.
#include "economy/IMoneyPickUpPopUp.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Money;
class MoneyUISpawner;

class CollectMoney : public Component {
 public:
  static constexpr int kInterstitialAfter = 250;

  void Collect(Money& money);
  // Coins the player picked up from the floor (what the gym's customers paid and tipped), raised at
  // each pickup with its value.
  static inline Event<int32_t> OnCollected;
  int ReturnSpawnPopUpIndex() const { return SpawnPopUpIndex; }
  int ReturnInterstitialSpawnIndex() const { return m_InterstitialSpawnIndex; }

  int m_NeedToSpawnPopUpIndex = 50;
  Ref<IMoneyPickUpPopUp> m_SpeechPopUpHolder;

  template <class V>
  void Visit(V& v) {
    v("m_NeedToSpawnPopUpIndex", m_NeedToSpawnPopUpIndex);
    v("m_SpeechPopUpHolder", m_SpeechPopUpHolder, kRequired);
  }

 public:
  Ref<MoneyUISpawner> m_MoneyUISpawner;  // the scene's builder hands it the coin icons

 protected:
  void OnTriggerEnter(Collider& other) override { Touch(other); }
  void OnTriggerStay(Collider& other) override { Touch(other); }

 private:
  void Touch(Collider& other);

  int SpawnPopUpIndex = 0;
  int m_InterstitialSpawnIndex = 0;
};
