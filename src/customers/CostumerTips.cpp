/*
 * Pays tips as bundles thrown from the customer to a random point near one of two spots. ClientPay
 * first clears dead references, then either drops new bundles through DropBundle or, once the
 * limit is reached, adds the amounts to those already lying there. Each bundle is told which
 * CostumerTips it belongs to, and RemoveFromList takes it out of the list.
 */
#include "customers/CostumerTips.h"

#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kFlight = 0.6f;
constexpr float kJumpHeight = 2;
}  // namespace

void CostumerTips::ClientPay(int32_t minimum, int32_t maximum, int count, bool forPlayer) {
  std::erase_if(m_MoneyList, [](const Ref<Money>& m) { return !m; });
  if (count <= 0) return;
  // Tested once for the whole tip, so nine bundles lying there and a count of three make twelve.
  // The test for an empty list sends a limit of zero here too, and keeps the code below from
  // dividing by a size of zero.
  if (static_cast<int>(m_MoneyList.size()) < m_MaxSpawnMoney || m_MoneyList.empty()) {
    for (int i = 0; i < count; ++i) DropBundle(Random::Range(minimum, maximum), forPlayer);
    return;
  }
  if (moneyListIndex >= m_MoneyList.size()) moneyListIndex = 0;
  for (int i = 0; i < count; ++i) {
    // Each raise draws its own amount and moves on to the next bundle, so a tip is spread over the
    // pile.
    if (Money* m = m_MoneyList[moneyListIndex].Get()) m->IncreaseMoneyValue(Random::Range(minimum, maximum));
    moneyListIndex = (moneyListIndex + 1) % m_MoneyList.size();
  }
}

void CostumerTips::DropBundle(int32_t value, bool forPlayer) {
  Money* money = m_MoneyObjectPool->SpawnMoney();
  if (!money) return;
  Transform& t = money->GetTransform();
  t.SetPosition(GetTransform().Position());
  money->Object().SetActive(true);
  money->SetMoneyValue(value);
  // The small random lift gives bundles that land on the same place slightly different heights.
  const glm::vec3 landing = ReturnMoneyMovePosition(forPlayer) + glm::vec3(0, Random::Range(0.0f, 0.05f), 0);
  Tweens::Kill(t);
  Tweens::Jump(t, landing, kJumpHeight, 1, kFlight)->SetEase(Ease::InOutQuad);
  Tweens::Rotate(t, glm::vec3(0, float(Random::Range(0, 360)), 0), kFlight, RotateMode::Fast)->SetEase(Ease::InOutSine);
  money->SetCostumerTip(this);
  m_MoneyList.emplace_back(money);
}

glm::vec3 CostumerTips::ReturnMoneyMovePosition(bool forPlayer) const {
  const Ref<SceneObject>& spot = forPlayer ? m_PlayerMoneySpawnPosition : m_TrainerMoneySpawnPosition;
  glm::vec3 p = spot->GetTransform().Position();
  p.x += Random::Range(-1.0f, 1.0f);
  // The player's tips scatter to one side only: round a spot at x 5, z 5 they land between 4 and 6
  // in x but between 4 and 5 in z.
  p.z += forPlayer ? Random::Range(-1.0f, 0.0f) : Random::Range(-1.0f, 1.0f);
  return p;
}

void CostumerTips::RemoveFromList(Money& money) {
  std::erase_if(m_MoneyList, [&](const Ref<Money>& m) { return !m || m.Get() == &money; });
}
