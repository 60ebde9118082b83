/*
 * Pops the text up from 0.6 scale whenever it is enabled and schedules its own switch-off after
 * m_ShowTime, skipping that if it is already gone or inactive.
 */
#include "economy/DisableMoneyText.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Transform.h"

void DisableMoneyText::OnEnabled() {
  Transform& t = GetTransform();
  Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(0.6f));
  Tweens::Scale(t, 1.0f, 0.2f)->SetEase(Ease::OutBack);
  Ref<DisableMoneyText> self(this);
  Tweens::DelayedCall(m_ShowTime, [self] {
    if (self && self->Object().ActiveInHierarchy()) self->DisableObject();
  })->SetTarget(&Object(), Ref<Tracked>(&Object()));
}
