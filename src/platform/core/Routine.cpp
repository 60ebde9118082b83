/*
 * Runs coroutines as routines: Start lists one and runs it to its first co_await, and Step resumes
 * those whose wait is over. A wait's await_suspend writes what it waits for into the RoutineState,
 * where Step reads it. Stopping only sets a flag; Reap destroys ended coroutine frames after the
 * step. The state is shared, so handles can still read done or stopped once the frame is gone.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
constexpr double kTimeSlack = 1e-6;  // frame times are floats; don't miss a wait by a rounding step
}

// Rethrows to sort the error by type and logs it, so it does not escape into Resume. Setting done
// lets routines waiting on this one go on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "in a routine");
  } catch (...) {
    Log::Exception("A routine ended with an unknown error.", "in a routine");
  }
  state->done = true;
}

// At game time 10 in frame 100, Wait(0.5) sets until to 10.499999 and resumeFrame to 101. The
// frame bound makes even Wait(0) last until a later frame.
void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& s = *h.promise().state;
  s.wait = RoutineState::WaitKind::GameTime;
  s.until = Time::GameTime() + seconds - kTimeSlack;
  s.resumeFrame = Time::FrameCount() + 1;
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
  auto& s = *h.promise().state;
  s.wait = RoutineState::WaitKind::Realtime;
  s.until = Time::RealtimeSinceStartup() + seconds - kTimeSlack;
  s.resumeFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& s = *h.promise().state;
  s.wait = RoutineState::WaitKind::NextFrame;
  s.resumeFrame = Time::FrameCount() + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& s = *h.promise().state;
  s.wait = RoutineState::WaitKind::Predicate;
  s.predicate = std::move(predicate);
  s.resumeFrame = 0;
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{m_State}; }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
  auto& s = *h.promise().state;
  s.wait = RoutineState::WaitKind::Predicate;
  // The predicate shares the target's state, which Reap may drop from the list before the
  // predicate is next asked.
  auto t = target;
  s.predicate = [t] { return t->done || t->stopped; };
  s.resumeFrame = 0;
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// The nested routine gets the parent's owner, so StopOwnedBy reaches both. Returning false resumes
// the parent at once, with no frame lost, when the nested one ended before its first wait.
bool Routine::Awaiter::await_suspend(Routine::Handle h) {
  auto& parent = *h.promise().state;
  Component* owner = parent.owner;
  RoutineHandle started = owner ? owner->StartRoutine(std::move(routine))
                                : RoutineHandle();
  child = started.State();
  if (!child || child->done || child->stopped) return false;  // finished at once: go on
  parent.wait = RoutineState::WaitKind::Predicate;
  auto c = child;
  parent.predicate = [c] { return c->done || c->stopped; };
  parent.resumeFrame = 0;
  return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& s : m_Routines) {
    s->stopped = true;
    // Destroying a coroutine that is not suspended is undefined, so a running one is skipped.
    if (s->handle && !s->running) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  }
  m_Routines.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return RoutineHandle();
  auto state = h.promise().state;
  state->owner = owner;
  m_Routines.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

// A routine may stop itself, so its frame must last until it next suspends; Reap destroys it
// later.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.IsValid()) return;
  auto& s = handle.State();
  s->stopped = true;
  s->predicate = nullptr;
}

void RoutineScheduler::StopOwnedBy(Component* owner) {
  for (auto& s : m_Routines)
    if (s->owner == owner && !s->done) {
      s->stopped = true;
      s->predicate = nullptr;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->stopped || !s->handle) return;
  s->running = true;
  // Cleared before running, because a co_await inside writes the next wait here.
  s->wait = RoutineState::WaitKind::Ready;
  s->handle.resume();
  s->running = false;
  if (s->handle.done()) s->done = true;
}

void RoutineScheduler::Step() {
  const size_t count = m_Routines.size();  // routines started during this step wait a frame
  const long frame = Time::FrameCount();
  // The second bound matters when a resumed routine calls Clear and the list shrinks.
  for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
    // A copy, since a resumed routine may start others and make the list reallocate.
    auto s = m_Routines[i];
    if (s->done || s->stopped || s->running) continue;
    bool ready = false;
    switch (s->wait) {
      case RoutineState::WaitKind::Ready: ready = true; break;
      case RoutineState::WaitKind::NextFrame: ready = frame >= s->resumeFrame; break;
      case RoutineState::WaitKind::GameTime:
        ready = frame >= s->resumeFrame && Time::GameTime() >= s->until;
        break;
      case RoutineState::WaitKind::Realtime:
        ready = frame >= s->resumeFrame && Time::RealtimeSinceStartup() >= s->until;
        break;
      case RoutineState::WaitKind::Predicate: {
        try {
          ready = s->predicate && s->predicate();
        } catch (const std::exception& e) {
          Log::Error(e.what());
          s->stopped = true;
        }
        break;
      }
    }
    if (ready) Resume(s);
  }
  Reap();
}

void RoutineScheduler::Reap() {
  std::erase_if(m_Routines, [](const std::shared_ptr<RoutineState>& s) {
    if ((s->done || s->stopped) && !s->running) {
      if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
      }
      // A handle may keep the state alive, so what the predicate captured is let go here.
      s->predicate = nullptr;
      return true;
    }
    return false;
  });
}
