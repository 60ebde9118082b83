#pragma once
// Sequence: tweens, pauses and actions laid out on one time line and played as one tween. Members
// are placed one after another (Append), beside the last one (Join) or at a given time (Insert).
// A sequence is awaited, looped, delayed and killed like any tween; its members belong to it and
// are no longer stepped on their own. A looping sequence plays again from its start (back-and-forth
// loops of a whole sequence play as restarts).
#include <memory>
#include <vector>

#include "platform/anim/Tween.h"

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public Tween {
 public:
  Sequence();

  SequencePtr Append(const TweenPtr& tween);
  SequencePtr Join(const TweenPtr& tween);
  SequencePtr Insert(float atTime, const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(Action action);
  SequencePtr InsertCallback(float atTime, Action action);

  size_t MemberCount() const { return m_Members.size(); }

 protected:
  void ApplyProgress(float raw, bool forward) override;

 private:
  struct Member {
    double start;
    TweenPtr tween;
  };
  struct Callback {
    double time;
    Action action;
  };
  SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  void Place(double start, const TweenPtr& tween);
  void DriveTo(double position);
  void RewindMembers();

  std::vector<Member> m_Members;
  std::vector<Callback> m_Callbacks;
  double m_End = 0;
  double m_LastStart = 0;
  double m_LastPosition = -1;
};
