#pragma once
// MoneyObjectPool: the money bundles of the scene, made up front and reused.
#include <deque>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class Money;
class Scene;

class MoneyObjectPool : public Component {
 public:
  static constexpr int kStartCount = 20;

  // A bundle for its caller to place, activate and (if collectable) give a value.
  Money* SpawnMoney() { return CreateMoney(); }
  Money* CreateMoney();
  void OnLabelTakeFromPool(Money& money);
  void OnMoneyReturnToPool(Money& money);

  const std::deque<Ref<Money>>& ReturnMoneyList() const { return m_MoneyList; }
  int ReturnCreatedCount() const { return m_Created; }

  // The bundle template: builds a dormant bundle whose root carries a Money.
  Prefab m_Money;

  template <class V>
  void Visit(V&) {}

 protected:
  void OnCreated() override;

 private:
  Money* Instantiate();

  std::deque<Ref<Money>> m_MoneyList;
  int m_Created = 0;
};
