#pragma once
// ShowerActivitie: times a customer's stay in the shower.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;
class InteractiveEnvironment;

class ShowerActivitie : public Component {
 public:
  // One frame of the stay: the loop plays fast; true once the stay is over.
  bool IsTimePassedInShower(InteractiveEnvironment& shower);
  void ResetAnimationSpeed(InteractiveEnvironment& shower);
  // Each stay lasts the whole stay time, also for a customer reused from the pool.
  void StartStay() { m_TimePassed = 0; }
  float ReturnTimePassed() const { return m_TimePassed; }

  float m_MaxStayingInShowerTime = 6;
  Ref<Animator> m_Animator;

  template <class V>
  void Visit(V& v) {
    v("m_MaxStayingInShowerTime", m_MaxStayingInShowerTime);
    v("m_Animator", m_Animator, kRequired);
  }

 private:
  void LoopSpeed(InteractiveEnvironment& shower, float value);
  float m_TimePassed = 0;
};
