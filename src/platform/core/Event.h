#pragma once
// Event<Args...>: synchronous notification in subscription order. Subscribe returns a token that
// unsubscribes when it is dropped; handlers may subscribe or unsubscribe while the event is raised.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : m_Cancel(std::move(cancel)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& o) noexcept : m_Cancel(std::exchange(o.m_Cancel, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      m_Cancel = std::exchange(o.m_Cancel, nullptr);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (m_Cancel) std::exchange(m_Cancel, nullptr)();
  }
  bool IsActive() const { return static_cast<bool>(m_Cancel); }

 private:
  std::function<void()> m_Cancel;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : m_State(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const unsigned long id = ++m_State->nextId;
    m_State->slots.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = m_State;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  // Delivers to the handlers subscribed when the call starts, in subscription order; a handler
  // removed during the call is not called afterwards.
  void Invoke(Args... args) {
    auto state = m_State;  // keeps the slots alive if the owner goes away inside a handler
    ++state->depth;
    const size_t count = state->slots.size();
    for (size_t i = 0; i < count; ++i) {
      if (state->slots[i].handler) {
        Handler h = state->slots[i].handler;  // a copy: the handler may unsubscribe itself
        h(args...);
      }
    }
    if (--state->depth == 0) state->Compact();
  }

  size_t Count() const {
    size_t n = 0;
    for (auto& s : m_State->slots) n += s.handler ? 1 : 0;
    return n;
  }
  void Clear() {
    for (auto& s : m_State->slots) s.handler = nullptr;
    if (m_State->depth == 0) m_State->Compact();
  }

 private:
  struct Slot {
    unsigned long id;
    Handler handler;
  };
  struct State {
    std::vector<Slot> slots;
    unsigned long nextId = 0;
    int depth = 0;
    void Remove(unsigned long id) {
      for (auto& s : slots)
        if (s.id == id) s.handler = nullptr;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return !s.handler; });
    }
  };
  std::shared_ptr<State> m_State;
};
