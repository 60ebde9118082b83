/*
 * Builds a fixed number of inactive objects per tag at creation and reuses them. SpawnFromPool
 * activates an idle one and nothing is built later, so a tag with its whole queue in play yields
 * nullptr. There is no return call: an object is idle again as soon as it is inactive. Instance
 * points to the pooler created last.
 */
#include "economy/ObjectPooler.h"

#include "core/ProcessState.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace {
const ProcessState::Resetter kReset("ObjectPooler::Instance", [] { ObjectPooler::Instance = nullptr; });
}  // namespace

void ObjectPooler::OnCreated() {
  Instance = this;
  Scene* scene = Object().GetScene();
  Engine* engine = Engine::Current();
  if (!scene || !engine) return;
  for (auto& pool : m_Pools) {
    auto& queue = m_PoolDictionary[pool.tag];
    if (pool.prefabs.empty()) continue;
    for (int i = 0; i < pool.size; ++i) {
      // Each object draws its prefab at random, so one tag can mix several kinds.
      const Prefab& make = pool.prefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.prefabs.size())))];
      if (!make) continue;
      SceneObject& o = make(*scene, &Object());
      o.SetActive(false);
      engine->Place(o);
      queue.emplace_back(&o);
    }
  }
}

void ObjectPooler::OnDestroyed() {
  // A newer pooler may already have taken over Instance, which must then stay.
  if (Instance == this) Instance = nullptr;
}

SceneObject* ObjectPooler::SpawnFromPool(const std::string& tag, glm::vec3 position) {
  auto it = m_PoolDictionary.find(tag);
  if (it == m_PoolDictionary.end()) return nullptr;
  for (auto& ref : it->second) {
    SceneObject* o = ref.Get();
    if (!o || o->ActiveInHierarchy()) continue;
    o->GetTransform().SetPosition(position);
    o->SetActive(true);
    return o;
  }
  return nullptr;
}

void ObjectPooler::ResetPool() {
  // Only the "Balls" tag is reset; other tags keep their objects in play.
  auto it = m_PoolDictionary.find("Balls");
  if (it == m_PoolDictionary.end()) return;
  for (auto& ref : it->second)
    if (SceneObject* o = ref.Get()) o->SetActive(false);
}
