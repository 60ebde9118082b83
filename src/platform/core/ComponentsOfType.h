#pragma once
// ComponentsOfType<T>: the components of a type in the loaded scenes (inactive ones too), in scene
// order, as Engine::FindObjectsOfType<T>(true) lists them, kept between calls. A walk of every
// object of the scenes is looked up again only when it could list something else:
//   - a component of a class that is a T (or of a class not yet known to be one or not) was added
//     or began to be destroyed, by the classes' clocks;
//   - one of the listed objects, or one of its parents, moved in the tree (the scene order);
//   - it is asked for another engine.
//
//   static ComponentsOfType<Money> bundles;
//   for (Money* m : bundles.Get(engine)) ...
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

template <class T>
class ComponentsOfType {
 public:
  const std::vector<T*>& Get(const Engine& engine) {
    if (Stale(engine)) Relist(engine);
    return m_All;
  }
  // Looks up again at the next call.
  void Forget() { m_Owner = 0; }

 private:
  enum Kind : char { kUnknown, kIsOne, kIsNot };

  bool Stale(const Engine& engine) const {
    if (m_Owner != engine.Serial()) return true;
    const auto& clocks = SceneObject::ClassClocks();
    if (clocks.size() != m_Ticks.size()) return true;  // a class never seen before came
    for (size_t i = 0; i < clocks.size(); ++i)
      if (m_Kinds[i] != kIsNot && clocks[i].ticks != m_Ticks[i]) return true;
    for (T* t : m_All)
      if (t->Object().ChainMovedStamp() > m_Listed) return true;
    return false;
  }

  void Relist(const Engine& engine) {
    m_Owner = engine.Serial();
    // As FindObjectsOfType<T>(true) lists them, with each class's answer to the cast kept: most
    // components are of a handful of classes that are not a T.
    m_All.clear();
    for (Scene* scene : engine.LoadedScenes())
      for (auto& root : scene->Roots()) Collect(*root);
    m_Listed = SceneObject::MoveClock();
    const auto& clocks = SceneObject::ClassClocks();
    m_Ticks.resize(clocks.size());
    m_Kinds.resize(clocks.size(), kUnknown);
    for (size_t i = 0; i < clocks.size(); ++i) {
      m_Ticks[i] = clocks[i].ticks;
      // A class is told by one of its own still there; until one is, every tick of it counts.
      if (m_Kinds[i] == kUnknown)
        if (Component* sample = clocks[i].latest.Get()) m_Kinds[i] = dynamic_cast<T*>(sample) ? kIsOne : kIsNot;
    }
  }

  void Collect(const SceneObject& o) {
    for (auto& c : o.Components()) {
      if (c->IsBeingDestroyed()) continue;
      const Component& component = *c;
      auto [at, fresh] = m_Casts.try_emplace(&typeid(component), false);
      if (fresh) at->second = dynamic_cast<T*>(c.get()) != nullptr;
      if (at->second) m_All.push_back(dynamic_cast<T*>(c.get()));
    }
    for (auto& child : o.Children()) Collect(*child);
  }

  std::uint64_t m_Owner = 0;  // the engine's serial
  std::unordered_map<const std::type_info*, bool> m_Casts;  // whether a class is a T
  std::vector<T*> m_All;
  std::uint64_t m_Listed = 0;
  std::vector<std::uint64_t> m_Ticks;
  std::vector<Kind> m_Kinds;
};
