#pragma once
// Door: the gym's entrance. It opens while customers pass through and tells the gym whether
// someone came in or went out.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Animator;

class Door : public Component {
 public:
  static inline Event<> m_OnComingIntoGym;
  static inline Event<> m_OnLeavingGym;
  // Answers whether the customer walking in (the collider's object or one of its parents) is on
  // the way out. The customers' side sets it; without it everyone counts as coming in.
  static inline std::function<bool(SceneObject& customer)> m_IsLeavingGym;

  int PeopleInside() const { return m_PeopleLeaveIndex; }

  Ref<Animator> m_Animator;
  int m_PeopleLeaveIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("m_Animator", m_Animator);
  }

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
