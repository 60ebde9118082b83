#pragma once
// Ref<T>: a weak handle to a scene object or a component. It reads as empty once its target has been
// destroyed, so a reference that outlives its target never dangles. T may be an interface that a
// component implements (Ref<IWorkerStats>): the handle then watches the component behind it.
#include <memory>
#include <type_traits>

class Tracked {
 public:
  Tracked() : m_Alive(std::make_shared<char>(1)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;
  std::weak_ptr<char> AliveToken() const { return m_Alive; }
  bool IsBeingDestroyed() const { return m_Dying; }

 protected:
  void MarkDying() { m_Dying = true; }
  // Every Ref to this object reads as empty from now on.
  void Expire() { m_Alive.reset(); }

 private:
  std::shared_ptr<char> m_Alive;
  bool m_Dying = false;
  friend class Engine;
};

// The life token of what a Ref points at; an interface's implementer is found by a cross-cast, and
// one that is not tracked gives an empty token (the Ref reads as empty).
template <class T>
std::weak_ptr<char> AliveTokenOf(T* target) {
  if (!target) return {};
  if constexpr (std::is_base_of_v<Tracked, T>) {
    return target->AliveToken();
  } else {
    const Tracked* tracked = dynamic_cast<const Tracked*>(target);
    return tracked ? tracked->AliveToken() : std::weak_ptr<char>();
  }
}

// Marks, in a component's Visit list, a reference the object cannot work without:
//   v("m_FixingArea", m_FixingArea, kRequired);
// The level loader refuses a level where such a reference is still unset once the level is wired,
// naming the object and the field, so the object's code need not guard against its absence.
struct RequiredField {};
inline constexpr RequiredField kRequired{};
// Marks a reference the object cannot work without that the scene's builder hands out once the
// scene is built (the stick, the wallet, the game manager, ...: content/SceneServices):
//   v("m_SaveProgression", m_SaveProgression, kHandedOut);
// A level or a prefab built on its own may leave it unset; the scene's builder refuses the scene
// where it is still unset once the builder has handed out what it has.
struct HandedOutField {};
inline constexpr HandedOutField kHandedOut{};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_Target(target), m_Alive(AliveTokenOf(target)) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return m_Alive.expired() ? nullptr : m_Target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* m_Target = nullptr;
  std::weak_ptr<char> m_Alive;
};
