#pragma once
// SceneObject: a named node of a scene with a transform, a tag, a layer, an active flag, children
// and components. Objects are made dormant and brought into play as a whole tree (Engine::Place), so
// that a builder can set every authored field before any component hears "created".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class Scene;

class SceneObject : public Tracked {
 public:
  SceneObject(std::string name, Scene* scene);
  ~SceneObject() override;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) {
    m_Name = std::move(name);
    Restructured();
  }
  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
  int Layer() const { return m_Layer; }
  void SetLayer(int layer) { m_Layer = layer; }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool InPlay() const { return m_InPlay; }

  Transform& GetTransform() { return m_Transform; }
  const Transform& GetTransform() const { return m_Transform; }
  Scene* GetScene() const { return m_Scene; }

  SceneObject* Parent() const { return m_Parent; }
  // Moves this object under a new parent (nullptr: a root of its scene). keepWorld keeps the
  // world position and rotation.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_Children; }
  SceneObject* Child(size_t i) const { return i < m_Children.size() ? m_Children[i].get() : nullptr; }
  size_t ChildCount() const { return m_Children.size(); }
  // Finds a descendant by a path of names separated by "/", e.g. "Desk/QueuePlace1".
  SceneObject* Find(std::string_view path) const;
  std::string Path() const;

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_Children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : m_Children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

  // Grows whenever any object's name, parent, children or components change, or one starts to be
  // destroyed: what was found by name or by type can be kept until it moves on.
  static std::uint64_t StructureEpoch() { return s_StructureEpoch; }
  static void Restructured() { ++s_StructureEpoch; }
  // Narrower clocks for lists kept in scene order: ComponentEpoch grows only when a component is
  // added or starts to be destroyed (the set of components of a type changes); MovedStamp is when
  // this object last changed its parent (or scene). The scene order of a set of objects can only
  // change when one of them or one of their parents moves, since children are only ever added at
  // the end of a list or taken out of it.
  static std::uint64_t ComponentEpoch() { return s_ComponentEpoch; }
  static void ComponentsChanged() {
    ++s_ComponentEpoch;
    Restructured();
  }
  std::uint64_t MovedStamp() const { return m_MovedStamp; }
  // The latest MovedStamp of this object and its parents.
  std::uint64_t ChainMovedStamp() const {
    std::uint64_t latest = 0;
    for (const SceneObject* o = this; o; o = o->m_Parent) latest = latest > o->m_MovedStamp ? latest : o->m_MovedStamp;
    return latest;
  }
  static std::uint64_t MoveClock() { return s_MoveClock; }
  // Narrower still, per class of component (the object's own class, not its bases): how often one
  // of that class was added or began to be destroyed, and the last one added, by which a lister
  // tells whether the class is one of the type it lists (see ComponentsOfType). Classes are
  // numbered in the order they first came; a number never changes.
  struct ClassClock {
    std::type_index type;
    std::uint64_t ticks = 0;
    Ref<Component> latest;
  };
  static const std::vector<ClassClock>& ClassClocks() { return s_ClassClocks; }
  static void ClassTicked(Component& c, bool added);

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void SetSceneRecursive(Scene* scene);
  // The active-in-hierarchy answer is kept, not walked for: each object knows whether all its
  // parents are active, and a change passes down once.
  void RefreshBelow();
  void TakeParentsState();

  std::string m_Name;
  std::string m_Tag = "Untagged";
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ParentsActive = true;  // every parent up to the root is active and not being destroyed
  bool m_InPlay = false;
  Scene* m_Scene;
  SceneObject* m_Parent = nullptr;
  Transform m_Transform;
  std::vector<std::unique_ptr<SceneObject>> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
  void Moved() { m_MovedStamp = ++s_MoveClock; }
  std::uint64_t m_MovedStamp = 0;
  static inline std::uint64_t s_StructureEpoch = 0;
  static inline std::uint64_t s_ComponentEpoch = 0;
  static inline std::uint64_t s_MoveClock = 0;
  static inline std::vector<ClassClock> s_ClassClocks;
};

template <class T>
T* Component::GetComponent() const {
  return m_Object->GetComponent<T>();
}
