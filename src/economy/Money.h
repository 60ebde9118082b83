#pragma once
// Money: a bundle of notes lying on the gym floor, worth a whole number of coins, taken from and
// given back to the money pool.
#include <cstdint>

#include "economy/IMoneyPayer.h"
#include "economy/MoneyPosition.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Collider;
class MoneyObjectPool;

class Money : public Component {
 public:
  // Makes the bundle collectable: full size, collider on, the value.
  void SetMoneyValue(int32_t value);
  void IncreaseMoneyValue(int32_t value);
  void SetMoneyPosition(MoneyPositionPtr slot);
  int32_t ReturnMoneyValue() const { return m_MoneyValue; }
  void ReleaseMoney();
  // Collected: the collider goes off so the bundle is never credited twice.
  void TakedMoney();
  bool IsMoneyTaked() const { return m_IsTaked; }
  void MoneyTakeFromPool(bool taken) { m_IsTaked = taken; }
  void SetPool(MoneyObjectPool* pool);
  void SetCostumerTip(IMoneyPayer* tips);
  void SetClientPayMoney(IMoneyPayer* pile);
  const MoneyPositionPtr& ReturnMoneyPosition() const { return m_MoneyPosition; }
  bool IsCollectable() const;

  Ref<Collider> m_Collider;

  template <class V>
  void Visit(V& v) {
    v("m_Collider", m_Collider, kRequired);
  }

 private:
  int32_t m_MoneyValue = 1;
  Ref<MoneyObjectPool> m_Pool;
  Ref<IMoneyPayer> m_CostumerTips;
  Ref<IMoneyPayer> m_ClientPay;
  MoneyPositionPtr m_MoneyPosition;
  bool m_IsTaked = false;
};
