/*
 * Lifts and shrinks each bundle, then drops and pops it into place with staggered delays, and
 * later activates the first tutorial object.
 */
#include "player/MoneyTutorialAnimation.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void MoneyTutorialAnimation::OnStart() {
  float delay = 0;
  for (auto& ref : m_Money) {
    if (!ref) continue;
    Transform& t = ref->GetTransform();
    // Read before the lift, since this is where the bundle must land.
    const glm::vec3 rest = t.Position();
    t.SetPosition(rest + glm::vec3(0, 3, 0));
    t.SetLocalScale(glm::vec3(0));
    ref->SetActive(true);
    auto pop = Tweens::NewSequence();
    pop->AppendInterval(delay);
    pop->Append(Tweens::Scale(t, glm::vec3(1.5f), 0.2f));
    pop->Append(Tweens::Scale(t, glm::vec3(1), 0.1f)->SetEase(Ease::OutSine));
    pop->SetTarget(&ref->GetTransform().Owner(), Ref<Tracked>(ref.Get()));
    Tweens::Move(t, rest, 0.3f)->SetDelay(delay)->SetEase(Ease::OutCubic);
    // Empty entries take no slot; the third bundle present starts at 0.06 s.
    delay += 0.03f;
  }
  Ref<MoneyTutorialAnimation> self = this;
  // Counted from the start, not from the last landing.
  Tweens::DelayedCall(2.5f, [self] {
    if (self) self->ActivateTutorialFirst();
  });
}

void MoneyTutorialAnimation::ActivateTutorialFirst() {
  if (m_FirstTutorial) m_FirstTutorial->SetActive(true);
}
