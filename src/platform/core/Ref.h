#pragma once
// Ref<T>: a weak handle to a scene object or a component. It reads as empty once its target has been
// destroyed, so a reference that outlives its target never dangles.
#include <memory>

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

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_Target(target), m_Alive(target ? target->AliveToken() : std::weak_ptr<char>()) {}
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
