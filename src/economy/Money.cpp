/*
 * Runs a bundle's life between leaving the pool and going back. SetMoneyValue and SetMoneyPosition
 * set it up in the scene, TakedMoney switches its collider off at pickup, and ReleaseMoney cuts
 * its ties to the slot and the payers before handing it to the pool. The collider doubles as the
 * collectable flag that IsCollectable reads.
 */
#include "economy/Money.h"

#include "audio/The.h"
#include "economy/MoneyObjectPool.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

void Money::SetMoneyValue(int32_t value) {
  GetTransform().SetLocalScale(glm::vec3(1));
  if (Collider* c = m_Collider.Get()) c->SetEnabled(true);
  m_MoneyValue = value;
}

void Money::SetPool(MoneyObjectPool* pool) { m_Pool = pool; }
void Money::SetCostumerTip(IMoneyPayer* tips) { m_CostumerTips = tips; }
void Money::SetClientPayMoney(IMoneyPayer* pile) { m_ClientPay = pile; }

void Money::IncreaseMoneyValue(int32_t value) { m_MoneyValue += value; }

void Money::SetMoneyPosition(MoneyPositionPtr slot) {
  m_MoneyPosition = std::move(slot);
  if (m_MoneyPosition) The::Play3D(&Sounds::cashSpawn, m_MoneyPosition->m_Position);
}

void Money::TakedMoney() {
  if (Collider* c = m_Collider.Get()) c->SetEnabled(false);
}

bool Money::IsCollectable() const {
  const Collider* c = m_Collider.Get();
  return c && c->IsEnabled() && Object().ActiveInHierarchy();
}

void Money::ReleaseMoney() {
  The::Play3D(&Sounds::cashInteract, GetTransform().Position());
  Tweens::Kill(GetTransform());
  // The slot object is shared, so it must be marked free here, before the pointer to it is
  // dropped.
  if (m_MoneyPosition) {
    m_MoneyPosition->m_IsFreePosition = true;
    m_MoneyPosition = nullptr;
  }
  MoneyObjectPool* pool = m_Pool.Get();
  if (!pool) {
    if (Engine* e = Engine::Current()) e->Destroy(Object());
    return;
  }
  // The payers drop the bundle while its value is still intact; it is zeroed only afterwards.
  if (IMoneyPayer* tips = m_CostumerTips.Get()) tips->RemoveFromList(*this);
  if (IMoneyPayer* pile = m_ClientPay.Get()) pile->RemoveFromList(*this);
  GetTransform().SetLocalScale(glm::vec3(1));
  m_MoneyValue = 0;
  pool->OnMoneyReturnToPool(*this);
  m_IsTaked = false;
}
