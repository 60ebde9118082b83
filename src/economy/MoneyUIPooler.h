/*
 * Declares a pool that lends icons through SpawnMoneyUI and takes them back through ReturnToPool,
 * building more from the m_Money template when it runs dry.
 */
#pragma once
// MoneyUIPooler: the pool of money icons that fly to the wallet counter.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class RectTransform;
class Scene;

class MoneyUIPooler : public Component {
 public:
  static constexpr int kStartCount = 100;

  RectTransform* SpawnMoneyUI() { return CreateMoney(); }
  RectTransform* CreateMoney();
  void ReturnToPool(RectTransform& icon);

  // Counts list entries, so an icon destroyed while idle is still included until CreateMoney
  // reaches it.
  size_t ReturnIdleCount() const { return m_MoneyList.size(); }
  int ReturnCreatedCount() const { return m_Created; }

  Prefab m_Money;

  template <class V>
  void Visit(V&) {}

 protected:
  void OnCreated() override;

 private:
  RectTransform* Instantiate();

  std::vector<Ref<RectTransform>> m_MoneyList;
  int m_Created = 0;
};
