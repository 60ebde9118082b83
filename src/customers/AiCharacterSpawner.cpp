/*
 * Hands out customers from a pool that grows on demand: an inactive one is reused, and a new one
 * is built only when none is free. The customer returned is still inactive, and
 * OnTakeAiCharacterFromPool puts it into play at this object's position. Until that happens the
 * customer still counts as free, so a second spawn call can return the same one.
 */
#include "customers/AiCharacterSpawner.h"

#include "customers/AiController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

AiController* AiCharacterSpawner::SpawnAiCharacter() { return CreateCharacter(); }

void AiCharacterSpawner::OnTakeAiCharacterFromPool(AiController& customer) { customer.OnActivateObject(Object()); }

AiController* AiCharacterSpawner::CreateCharacter() {
  for (auto& ref : m_AiControllerList)
    if (AiController* c = ref.Get(); c && !c->Object().ActiveInHierarchy()) return c;
  if (m_AiController.empty()) {
    Log::Error("The customer spawner '" + Object().Name() + "' has no customer templates.");
    return nullptr;
  }
  const Prefab& make = m_AiController[static_cast<size_t>(Random::Range(0, static_cast<int>(m_AiController.size())))];
  Scene* scene = Object().GetScene();
  if (!make || !scene) return nullptr;
  SceneObject& o = make(*scene, nullptr);
  o.SetName("Customer" + std::to_string(m_AiControllerList.size()));
  // The character waits, out of play, until the desk activates it at the spawn point.
  o.SetActive(false);
  AiController* c = o.GetComponent<AiController>();
  // A manager already set by the template is kept.
  if (c && !c->m_InteractiveActivitiesManager) c->m_InteractiveActivitiesManager = m_InteractiveActivitiesManager;
  if (Engine* e = Engine::Current()) e->Place(o);
  if (!c) {
    Log::Error("A customer template of '" + Object().Name() + "' has no AiController.");
    if (Engine* e = Engine::Current()) e->Destroy(o);
    return nullptr;
  }
  // Only objects with an AiController join the pool, so its size, used for naming, counts usable
  // customers: the first is "Customer0".
  m_AiControllerList.emplace_back(c);
  return c;
}
