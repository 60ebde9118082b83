#pragma once
// CostumerTips: a customer's tip — a few bundles of random value scattered round a tip spot; once
// enough lie there, tips raise their values instead.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "economy/IMoneyPayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Money;
class MoneyObjectPool;

class CostumerTips : public Component, public IMoneyPayer {
 public:
  // count bundles, each worth a whole number in [minimum, maximum); forPlayer picks the tip spot.
  void ClientPay(int32_t minimum, int32_t maximum, int count, bool forPlayer);
  glm::vec3 ReturnMoneyMovePosition(bool forPlayer) const;
  void RemoveFromList(Money& money) override;

  const std::vector<Ref<Money>>& ReturnMoneyList() const { return m_MoneyList; }

  Ref<SceneObject> m_PlayerMoneySpawnPosition;
  Ref<SceneObject> m_TrainerMoneySpawnPosition;
  int m_MaxSpawnMoney = 10;

  // The bundles on the floor, handed out by the scene's builder.
  Ref<MoneyObjectPool> m_MoneyObjectPool;

  template <class V>
  void Visit(V& v) {
    v("m_PlayerMoneySpawnPosition", m_PlayerMoneySpawnPosition, kRequired);
    v("m_TrainerMoneySpawnPosition", m_TrainerMoneySpawnPosition, kRequired);
    v("m_MaxSpawnMoney", m_MaxSpawnMoney);
    v("m_MoneyObjectPool", m_MoneyObjectPool, kHandedOut);
  }

 private:
  void DropBundle(int32_t value, bool forPlayer);

  std::vector<Ref<Money>> m_MoneyList;
  size_t moneyListIndex = 0;
};
