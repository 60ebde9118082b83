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
  // Who answers whether the one walking in is on the way out, when the builder gives one (tools and
  // tests); unset, the customer's controller on the collider's object or its parents answers.
  std::function<bool(SceneObject& customer)> m_IsLeavingGym;

  int PeopleInside() const { return m_PeopleLeaveIndex; }

  Ref<Animator> m_Animator;
  int m_PeopleLeaveIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("m_Animator", m_Animator, kRequired);
  }

 protected:
  bool IsLeavingGym(SceneObject& customer) const;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
