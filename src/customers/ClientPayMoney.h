#pragma once
// ClientPayMoney: the pile beside the reception desk where customers' payments land, stacked layer
// over layer on a grid of slots; once full, payments raise the bundles already lying there.
#include <cstdint>
#include <vector>

#include "economy/IMoneyPayer.h"
#include "economy/MoneyPosition.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Money;
class MoneyObjectPool;

class ClientPayMoney : public Component, public IMoneyPayer {
 public:
  static constexpr int kLayers = 20;
  static constexpr float kLayerHeight = 0.13f;

  void ClientPay(int32_t value, int count);
  // Takes the first free slot in grid order, or nullptr.
  MoneyPositionPtr ReturnMoneyMovePosition();
  void RemoveFromList(Money& money) override;

  const std::vector<Ref<Money>>& ReturnMoneyList() const { return m_MoneyList; }
  const std::vector<MoneyPositionPtr>& ReturnMovePositions() const { return m_MovePositions; }

  Ref<SceneObject> m_MoneySpawnPosition;
  std::vector<Ref<SceneObject>> m_MoneyMovePositions;

  // The bundles on the floor, handed out by the scene's builder.
  Ref<MoneyObjectPool> m_MoneyObjectPool;

  template <class V>
  void Visit(V& v) {
    v("m_MoneySpawnPosition", m_MoneySpawnPosition, kRequired);
    v("m_MoneyMovePositions", m_MoneyMovePositions);
    v("m_MoneyObjectPool", m_MoneyObjectPool, kHandedOut);
  }

 protected:
  void OnCreated() override;

 private:
  void LayBundle(int32_t value);
  void RaiseBundle(int32_t value);
  glm::vec3 SpawnPoint() const;

  std::vector<MoneyPositionPtr> m_MovePositions;
  std::vector<Ref<Money>> m_MoneyList;
  size_t moneyListIndex = 0;
};
