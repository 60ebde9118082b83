#pragma once
// Routine: long-running behaviour written as a C++20 coroutine and stepped by the engine once per
// frame, after the every-frame hooks. Inside a routine:
//   co_await Wait(seconds);          // seconds of scaled game time
//   co_await WaitRealtime(seconds);  // seconds of real time, whatever the time scale
//   co_await NextFrame();
//   co_await WaitUntil([&] { return ready; });
//   co_await otherRoutineHandle;     // until another routine has finished
//   co_await SomeRoutine();          // runs a nested routine to its end
#include "platform/core/Coroutine.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Component;

struct RoutineState {
  enum class WaitKind { Ready, NextFrame, GameTime, Realtime, Predicate };
  coro::coroutine_handle<> handle;
  WaitKind wait = WaitKind::Ready;
  long resumeFrame = 0;  // NextFrame: not before this frame
  double until = 0;
  std::function<bool()> predicate;
  bool done = false;
  bool stopped = false;
  bool running = false;
  Component* owner = nullptr;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : m_State(std::move(s)) {}
  bool IsValid() const { return static_cast<bool>(m_State); }
  bool IsDone() const { return !m_State || m_State->done || m_State->stopped; }
  bool IsRunning() const { return !IsDone(); }
  const std::shared_ptr<RoutineState>& State() const { return m_State; }
  bool operator==(const RoutineHandle& o) const { return m_State == o.m_State; }

  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  std::shared_ptr<RoutineState> m_State;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() {
      state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, nullptr)) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }
  // Hands the coroutine to the scheduler, which from then on owns it.
  Handle Release() { return std::exchange(m_Handle, nullptr); }

  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : m_Handle(h) {}
  Handle m_Handle;
};

// The scheduler that runs routines; the engine owns one.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Starts a routine now: it runs until its first wait.
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(Component* owner);
  // Resumes every routine whose wait is over; called once per frame.
  void Step();
  size_t Count() const { return m_Routines.size(); }
  void Clear();

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Reap();
  std::vector<std::shared_ptr<RoutineState>> m_Routines;
};

// The waits take their seconds through a constructor, so that `co_await Wait(s)` reads the same on
// compilers without parenthesised aggregate initialisation.
struct Wait {
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealtime {
  explicit WaitRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
// Waits for anything that answers IsDone() (a tween, a scene load, a fade).
template <class T>
WaitUntil WaitFor(std::shared_ptr<T> thing) {
  return WaitUntil{[thing] { return !thing || thing->IsDone(); }};
}

struct RoutineHandle::Awaiter {
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return !target || target->done || target->stopped; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct Routine::Awaiter {
  Routine routine;
  std::shared_ptr<RoutineState> child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
