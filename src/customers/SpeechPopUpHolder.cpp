/*
 * One bubble at a time is up, held in m_SpeechSelected and moved to the character every frame. A
 * timer stepped from outside brings up a random bubble, and a separate call brings up the money
 * bubble, which replaces the current one and hides itself. Both go through Show, and
 * DiActivatePOpUp empties the slot again.
 */
#include "customers/SpeechPopUpHolder.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SpeechPopUpHolder::OnCreated() { ResetPopUp(); }

void SpeechPopUpHolder::OnFrame() { PopUpFollowPlayer(CharacterPosition()); }

// The time stays full after a bubble appears. If that bubble is hidden without a ResetTimer call,
// the next step shows another at once.
void SpeechPopUpHolder::ActivatePopUp() {
  if (m_SpeechSelected) return;
  if (m_Time < m_MaxTime) {
    m_Time += Time::DeltaTime();
    return;
  }
  if (m_SpeechPopUps.empty()) return;
  SceneObject* bubble = m_SpeechPopUps[static_cast<size_t>(Random::Range(0, static_cast<int>(m_SpeechPopUps.size())))].Get();
  if (!bubble) return;
  Show(*bubble);
  Transform& t = bubble->GetTransform();
  // The starting scale and angles are set after Show, which has already stopped older tweens on
  // this transform.
  t.SetLocalScale(glm::vec3(0));
  t.SetLocalEulerAngles({20, 0, 30});
  Tweens::Scale(t, 1.0f, 0.35f)->SetEase(Ease::OutBack);
  Tweens::LocalRotate(t, {20, 0, 0}, 0.35f)->SetDelay(0.1f)->SetEase(Ease::OutBack);
}

void SpeechPopUpHolder::ResetTimer() {
  m_Time = 0;
  ResetPopUp();
}

void SpeechPopUpHolder::ResetPopUp() { m_MaxTime = Random::Range(m_SpeechPopUpMinTime, m_SpeechPopUpMaxTime); }

void SpeechPopUpHolder::ActivateMoneyPickUPPOpUp() {
  // Show overwrites the slot without hiding what was in it, so the old bubble has to be put away
  // first.
  DiActivatePOpUp();
  SceneObject* bubble = m_MoneyPickUpPopUp.Get();
  Show(*bubble);
  Transform& t = bubble->GetTransform();
  t.SetLocalEulerAngles({20, 0, 0});
  t.SetLocalScale(glm::vec3(0.5f));
  // The callbacks run later, when either object may be gone, so they hold references they can
  // test. The bubble grows for 0.3 seconds, stays for 1 and shrinks for 0.3, so it is put away
  // after about 1.6.
  Ref<SceneObject> shown(bubble);
  Ref<SpeechPopUpHolder> self(this);
  Tweens::Scale(t, 1.0f, 0.3f)->SetEase(Ease::OutCubic)->OnComplete([self, shown] {
    SceneObject* b = shown.Get();
    if (!b) return;
    Tweens::Scale(b->GetTransform(), 0.0f, 0.3f)->SetDelay(1)->SetEase(Ease::OutCubic)->OnComplete([self] {
      if (self) self->DiActivatePOpUp();
    });
  });
}

void SpeechPopUpHolder::PopUpFollowPlayer(glm::vec3 position) {
  if (m_SpeechSelected) ChangePositionPOpUp(position);
}

void SpeechPopUpHolder::ChangePositionPOpUp(glm::vec3 position) {
  SceneObject* bubble = m_SpeechSelected.Get();
  if (!bubble) return;
  // The bubble is placed before it is switched on, so it does not appear at its old position.
  bubble->GetTransform().SetPosition(position + m_Offset);
  bubble->SetActive(true);
}

void SpeechPopUpHolder::DiActivatePOpUp() {
  SceneObject* bubble = m_SpeechSelected.Get();
  if (!bubble) return;
  Tweens::Kill(bubble->GetTransform());
  bubble->SetActive(false);
  bubble->SetParent(&Object(), false);
  m_SpeechSelected = nullptr;
}

void SpeechPopUpHolder::Show(SceneObject& bubble) {
  m_SpeechSelected = &bubble;
  // Without a parent the bubble does not turn or scale with the character; DiActivatePOpUp
  // attaches it to this object again.
  bubble.SetParent(nullptr);
  Tweens::Kill(bubble.GetTransform());
  ChangePositionPOpUp(CharacterPosition());
}

glm::vec3 SpeechPopUpHolder::CharacterPosition() const {
  const SceneObject* parent = Object().Parent();
  return (parent ? parent->GetTransform() : GetTransform()).Position();
}
