/*
 * Carries a tween from its delay to its end. Advance adds the frame time and hands the absolute
 * time to Goto, which captures the start value, finds the current play and the progress within it,
 * and sends that through ApplyProgress and the ease to the value. Both Kill and a finished Goto
 * end in Finish, which runs the closing actions once. Actions may kill the tween, so Goto looks at
 * m_Done again after running them.
 */
#include "platform/anim/Tween.h"

#include <cmath>

#include "platform/core/Engine.h"

Tween::Tween(float duration, Capture capture, Apply apply)
    : m_Capture(std::move(capture)), m_Apply(std::move(apply)), m_Duration(duration < 0 ? 0 : duration) {}

TweenPtr Tween::SetEase(Ease ease) {
  m_Ease.ease = ease;
  return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  m_Ease.ease = ease;
  m_Ease.overshoot = overshootOrAmplitude;
  m_Ease.amplitude = overshootOrAmplitude;
  m_Ease.period = period;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  m_Delay = seconds < 0 ? 0 : seconds;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count is stored as -1 (for ever), and 0 as a single play.
  m_Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  m_LoopType = type;
  return shared_from_this();
}

TweenPtr Tween::SetCosmetic() {
  m_Cosmetic = true;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
  m_Unscaled = unscaledTime;
  return shared_from_this();
}

TweenPtr Tween::SetId(int id) {
  m_IntId = id;
  return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
  m_StringId = std::move(id);
  return shared_from_this();
}

TweenPtr Tween::SetTarget(const void* key, Ref<Tracked> life) {
  m_TargetKey = key;
  m_Life = life;
  // Tells a destroyed target from a tween that never had one; an empty m_Life alone looks the same
  // in both cases.
  m_HasLife = static_cast<bool>(life);
  return shared_from_this();
}

TweenPtr Tween::OnStart(Action a) {
  m_OnStart = std::move(a);
  return shared_from_this();
}
TweenPtr Tween::OnUpdate(Action a) {
  m_OnUpdate = std::move(a);
  return shared_from_this();
}
TweenPtr Tween::OnStepComplete(Action a) {
  m_OnStepComplete = std::move(a);
  return shared_from_this();
}
TweenPtr Tween::OnComplete(Action a) {
  m_OnComplete = std::move(a);
  return shared_from_this();
}
TweenPtr Tween::OnKill(Action a) {
  m_OnKill = std::move(a);
  return shared_from_this();
}

double Tween::FullDuration() const {
  if (m_Loops < 0) return -1;
  // The delay counts once, not per play: delay 0.5, duration 2 and 3 loops give 6.5.
  return m_Delay + static_cast<double>(m_Duration) * m_Loops;
}

void Tween::Kill(bool complete) {
  if (m_Done) return;
  if (complete && !TargetGone()) {
    // A tween killed during its delay has no start value yet, and the final value may be worked
    // out from it.
    if (!m_Captured) CaptureStart();
    m_Captured = true;
    // The goal of the last play: a back-and-forth tween with an even count ends where it began.
    const bool forward = m_LoopType != LoopType::Yoyo || m_Loops < 0 || m_Loops % 2 == 1;
    ApplyProgress(1, forward);
  }
  Finish(complete && !TargetGone());
}

void Tween::Finish(bool completed) {
  if (m_Done) return;
  // Set before the actions run, so an action that kills this tween again returns at once.
  m_Done = true;
  m_Completed = completed;
  auto keep = shared_from_this();  // an action may drop the last outside handle
  if (completed && m_OnComplete) Engine::Guard(m_OnComplete);
  if (m_OnKill) Engine::Guard(m_OnKill);
}

void Tween::ApplyProgress(float raw, bool forward) {
  // A backward play mirrors the progress before the ease: raw 0.25 is eased as 0.75.
  const float p = forward ? raw : 1 - raw;
  ApplyEased(Easing::Evaluate(m_Ease, p));
}

void Tween::CaptureStart() {
  if (m_Capture) Engine::Guard(m_Capture);
}

void Tween::ApplyEased(float eased) {
  if (m_Apply) Engine::Guard([&] { m_Apply(eased); });
}

bool Tween::Advance(double dt) {
  if (m_Done) return false;
  if (TargetGone()) {
    Finish(false);
    return false;
  }
  if (m_Paused) return true;
  Goto(m_Elapsed + dt);
  return !m_Done;
}

void Tween::Rewind() {
  // m_Captured stays set, so the next run starts from the same value instead of reading a new one.
  if (m_Captured && !TargetGone()) ApplyProgress(0, true);
  m_Elapsed = 0;
  m_Cycle = 0;
  m_Started = false;
  m_Done = false;
  m_Completed = false;
}

void Tween::Goto(double elapsed) {
  if (m_Done) return;
  m_Elapsed = elapsed;
  if (elapsed < m_Delay) return;
  if (!m_Captured) {
    m_Captured = true;
    CaptureStart();
  }
  if (!m_Started) {
    m_Started = true;
    if (m_OnStart) Engine::Guard(m_OnStart);
    if (m_Done) return;
  }
  const double t = elapsed - m_Delay;
  const double d = m_Duration;
  // With duration 2 and 3 loops, t = 5 gives cycle 2, local 1 and raw 0.5; t = 7 gives cycle 3,
  // which is finished and pulled back to the end of cycle 2. A zero duration is applied at raw 1.
  long cycle = d > 0 ? static_cast<long>(std::floor(t / d)) : (m_Loops < 0 ? 0 : m_Loops);
  double local = d > 0 ? t - cycle * d : d;
  const bool finished = m_Loops >= 0 && cycle >= m_Loops;
  if (finished) {
    cycle = m_Loops - 1;
    local = d;
  }
  // Each play finished since the last step completes a step; a loop that wraps lands in its new play.
  while (m_Cycle < cycle) {
    ++m_Cycle;
    if (m_OnStepComplete) Engine::Guard(m_OnStepComplete);
    if (m_Done) return;
  }
  const bool forward = m_LoopType != LoopType::Yoyo || cycle % 2 == 0;
  const float raw = d > 0 ? static_cast<float>(local / d) : 1.0f;
  ApplyProgress(raw, forward);
  if (m_OnUpdate) Engine::Guard(m_OnUpdate);
  // The loop above stops at the last play, so that play's step is reported here, before
  // completion.
  if (finished && !m_Done) {
    if (m_OnStepComplete) Engine::Guard(m_OnStepComplete);
    Finish(true);
  }
}
