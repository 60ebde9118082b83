/*
 * Turns payments into money bundles that jump onto a grid of slots. OnCreated builds the slots,
 * and ClientPay then sends each bundle either to LayBundle, which takes a bundle from the pool and
 * claims a slot, or to RaiseBundle, which adds the value to a bundle already lying there.
 * m_MoneyList holds the bundles of the pile, and RemoveFromList takes one out again.
 */
#include "customers/ClientPayMoney.h"

#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kFlight = 0.6f;
constexpr float kJumpHeight = 2;
}  // namespace

void ClientPayMoney::OnCreated() {
  m_MovePositions.clear();
  // Slots are stored bottom layer first, so the first free one is also the lowest. Four spots give
  // 80 slots, and those of the fourth layer lie 0.39 above their spots.
  float raise = 0;
  for (int layer = 0; layer < kLayers; ++layer) {
    for (auto& spot : m_MoneyMovePositions) {
      auto slot = std::make_shared<MoneyPosition>();
      if (SceneObject* s = spot.Get()) {
        slot->m_Position = s->GetTransform().Position() + glm::vec3(0, raise, 0);
        slot->m_Rotation = s->GetTransform().Rotation();
      }
      m_MovePositions.push_back(std::move(slot));
    }
    raise += kLayerHeight;
  }
}

void ClientPayMoney::ClientPay(int32_t value, int count) {
  std::erase_if(m_MoneyList, [](const Ref<Money>& m) { return !m; });
  if (count <= 0) return;
  if (moneyListIndex >= m_MoneyList.size()) moneyListIndex = 0;
  // Each bundle takes a slot while there is one; a bundle that finds the pile full goes onto the
  // bundles already lying there, so a payment is never lost nor counted twice.
  for (int i = 0; i < count; ++i) {
    // Checked again for each bundle: with 79 of 80 places taken, a payment of three lays one
    // bundle and raises two.
    if (m_MoneyList.size() < m_MovePositions.size())
      LayBundle(value);
    else
      RaiseBundle(value);
  }
}

void ClientPayMoney::LayBundle(int32_t value) {
  Money* money = m_MoneyObjectPool->SpawnMoney();
  // Either the pool or the grid may have nothing to give. A bundle without a slot goes back to the
  // pool, and its value is added to the pile instead.
  MoneyPositionPtr slot = money ? ReturnMoneyMovePosition() : nullptr;
  if (!money || !slot) {
    if (money) money->ReleaseMoney();
    RaiseBundle(value);
    return;
  }
  Transform& t = money->GetTransform();
  t.SetPosition(SpawnPoint());
  money->Object().SetActive(true);
  money->SetMoneyValue(value);
  money->SetMoneyPosition(slot);
  money->SetClientPayMoney(this);
  Tweens::Kill(t);
  Tweens::Jump(t, slot->m_Position, kJumpHeight, 1, kFlight)->SetEase(Ease::InOutQuad);
  Tweens::Rotate(t, slot->m_Rotation, kFlight)->SetEase(Ease::InOutSine);
  m_MoneyList.emplace_back(money);
}

// Raises go round the pile in turn: with three bundles and the index at 2, the third is raised and
// the index returns to 0.
void ClientPayMoney::RaiseBundle(int32_t value) {
  if (m_MoneyList.empty()) return;  // no slots and no pool: a level without a pile takes no money
  // Bundles removed since the last raise can leave the index past the end of the list.
  if (moneyListIndex >= m_MoneyList.size()) moneyListIndex = 0;
  if (Money* m = m_MoneyList[moneyListIndex].Get()) m->IncreaseMoneyValue(value);
  moneyListIndex = (moneyListIndex + 1) % m_MoneyList.size();
}

MoneyPositionPtr ClientPayMoney::ReturnMoneyMovePosition() {
  for (auto& slot : m_MovePositions)
    if (slot->m_IsFreePosition) {
      // Claimed before it is handed out, so the next bundle cannot get the same slot.
      slot->m_IsFreePosition = false;
      return slot;
    }
  return nullptr;
}

void ClientPayMoney::RemoveFromList(Money& money) {
  std::erase_if(m_MoneyList, [&](const Ref<Money>& m) { return !m || m.Get() == &money; });
}

glm::vec3 ClientPayMoney::SpawnPoint() const {
  return m_MoneySpawnPosition->GetTransform().Position();
}
