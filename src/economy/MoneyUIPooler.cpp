/*
 * Fills the pool with inactive icons at creation, lends them out and takes them back. The list
 * holds idle icons only, so one made on demand joins it on its first return. ReturnToPool just
 * queues the icon: switching it off is up to the caller.
 */
#include "economy/MoneyUIPooler.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

void MoneyUIPooler::OnCreated() {
  for (int i = 0; i < kStartCount; ++i)
    if (RectTransform* icon = Instantiate()) m_MoneyList.emplace_back(icon);
}

RectTransform* MoneyUIPooler::CreateMoney() {
  // Entries whose icon was destroyed while idle are dropped on the way.
  while (!m_MoneyList.empty()) {
    RectTransform* icon = m_MoneyList.front().Get();
    m_MoneyList.erase(m_MoneyList.begin());
    if (icon) return icon;
  }
  return Instantiate();
}

void MoneyUIPooler::ReturnToPool(RectTransform& icon) { m_MoneyList.emplace_back(icon); }

RectTransform* MoneyUIPooler::Instantiate() {
  Scene* scene = Object().GetScene();
  Engine* engine = Engine::Current();
  if (!m_Money || !scene || !engine) {
    Log::Error("The money icon pool '" + Object().Name() + "' has no icon template.");
    return nullptr;
  }
  SceneObject& o = m_Money(*scene, &Object());
  o.SetName("MoneyIcon" + std::to_string(m_Created++));
  o.SetActive(false);
  engine->Place(o);
  RectTransform* icon = o.GetComponent<RectTransform>();
  return icon ? icon : &o.AddComponent<RectTransform>();
}
