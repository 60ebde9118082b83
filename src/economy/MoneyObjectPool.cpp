#include "economy/MoneyObjectPool.h"

#include <algorithm>

#include "economy/Money.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

void MoneyObjectPool::OnCreated() {
  m_MoneyList.clear();
  for (int i = 0; i < kStartCount; ++i)
    if (Money* m = Instantiate()) m_MoneyList.emplace_back(m);
}

Money* MoneyObjectPool::CreateMoney() {
  while (!m_MoneyList.empty() && !m_MoneyList.front()) m_MoneyList.pop_front();
  if (!m_MoneyList.empty()) {
    Money* first = m_MoneyList.front().Get();
    if (!first->IsMoneyTaked() && !first->Object().ActiveInHierarchy()) {
      OnLabelTakeFromPool(*first);
      m_MoneyList.pop_front();
      return first;
    }
  }
  // The front bundle is in use: a new one joins the queue (it is skipped there while it is out).
  Money* made = Instantiate();
  if (made) m_MoneyList.emplace_back(made);
  return made;
}

void MoneyObjectPool::OnLabelTakeFromPool(Money& money) {
  money.MoneyTakeFromPool(true);
  money.GetTransform().SetLocalScale(glm::vec3(1));
}

void MoneyObjectPool::OnMoneyReturnToPool(Money& money) {
  // A bundle made on demand is already queued; it moves to the back rather than being listed twice.
  std::erase_if(m_MoneyList, [&](const Ref<Money>& m) { return m.Get() == &money; });
  m_MoneyList.emplace_back(money);
  money.Object().SetActive(false);
}

Money* MoneyObjectPool::Instantiate() {
  Scene* scene = Object().GetScene();
  Engine* engine = Engine::Current();
  if (!m_Money || !scene || !engine) {
    Log::Error("The money pool '" + Object().Name() + "' has no bundle template.");
    return nullptr;
  }
  SceneObject& o = m_Money(*scene, nullptr);
  o.SetName("Money" + std::to_string(m_Created++));
  o.SetActive(false);
  engine->Place(o);
  Money* money = o.GetComponent<Money>();
  if (!money) money = &o.AddComponent<Money>();
  money->SetPool(this);
  return money;
}
