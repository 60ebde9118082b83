/*
 * Plays a list of members and callbacks as one tween by replacing the base's value step:
 * Tween::Goto works out the progress, ApplyProgress turns it into a position on the time line, and
 * DriveTo hands each member it has reached its own local time. The building calls keep m_Duration
 * in step with m_End, because the base timing reads only m_Duration. m_LastPosition holds where
 * the last step ended, or -1 before a play.
 */
#include "platform/anim/Sequence.h"

#include <algorithm>

#include "platform/core/Engine.h"

Sequence::Sequence() : Tween(0, nullptr, nullptr) { m_Ease.ease = Ease::Linear; }

void Sequence::Place(double start, const TweenPtr& tween) {
  if (!tween || tween.get() == this) return;
  tween->m_InSequence = true;
  m_Members.push_back({start, tween});
  // A member that loops for ever fills the sequence with its first play only.
  const double span = tween->FullDuration() < 0 ? tween->Delay() + tween->Duration() : tween->FullDuration();
  // Start 2, delay 0.5 and two plays of 1 second give a span of 2.5, so the end moves to 4.5.
  m_End = std::max(m_End, start + span);
  m_Duration = static_cast<float>(m_End);
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
  // Taken before Place moves m_End, so a following Join starts beside this tween.
  m_LastStart = m_End;
  Place(m_End, tween);
  return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
  Place(m_LastStart, tween);
  return Self();
}

SequencePtr Sequence::Insert(float atTime, const TweenPtr& tween) {
  m_LastStart = atTime;
  Place(atTime, tween);
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  m_End += std::max(0.0f, seconds);
  m_Duration = static_cast<float>(m_End);
  return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  const double s = std::max(0.0f, seconds);
  for (auto& m : m_Members) m.start += s;
  for (auto& c : m_Callbacks) c.time += s;
  m_End += s;
  m_LastStart += s;
  m_Duration = static_cast<float>(m_End);
  return Self();
}

SequencePtr Sequence::AppendCallback(Action action) { return InsertCallback(static_cast<float>(m_End), std::move(action)); }

SequencePtr Sequence::InsertCallback(float atTime, Action action) {
  m_Callbacks.push_back({atTime, std::move(action)});
  m_End = std::max<double>(m_End, atTime);
  m_Duration = static_cast<float>(m_End);
  return Self();
}

void Sequence::ApplyProgress(float raw, bool /*forward*/) {
  const double position = static_cast<double>(Easing::Evaluate(m_Ease, raw)) * m_End;
  if (position < m_LastPosition) {
    // A new play: finish the old one, then put every member back to its start.
    DriveTo(m_End);
    RewindMembers();
  }
  DriveTo(position);
}

void Sequence::DriveTo(double position) {
  auto keep = shared_from_this();
  for (size_t i = 0; i < m_Members.size() && !m_Done; ++i) {
    Member& m = m_Members[i];
    if (position < m.start || m.tween->IsDone() || m.tween->TargetGone()) continue;
    m.tween->Goto(position - m.start);
  }
  for (size_t i = 0; i < m_Callbacks.size() && !m_Done; ++i) {
    const double t = m_Callbacks[i].time;
    // Open at the last position and closed at the new one: a step from 0.9 to 1.1 runs a callback
    // at 1, and the next step does not run it again.
    const bool crossed = t <= position && (t > m_LastPosition || (t == 0 && m_LastPosition < 0));
    if (crossed && m_Callbacks[i].action) Engine::Guard(m_Callbacks[i].action);
  }
  m_LastPosition = position;
}

void Sequence::RewindMembers() {
  // Last member first: if two in a row moved one value from 0 to 5 to 10, it goes back to 5 and
  // then to 0.
  for (auto it = m_Members.rbegin(); it != m_Members.rend(); ++it) it->tween->Rewind();
  m_LastPosition = -1;
}
