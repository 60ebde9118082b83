#pragma once
// Activities: puts the animation set of the equipment a customer uses on its animator.
#include "customers/ActivitieAnimations.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;

class Activities : public Component {
 public:
  // With no entry of the kind the current set stays.
  void OverrideAnimations(InteractiveObjectEnum kind);

  Ref<Animator> m_Animator;
  ActivitieAnimationsPtr m_ActivitieAnimations;

  template <class V>
  void Visit(V& v) {
    v("m_Animator", m_Animator, kRequired);
  }
};
