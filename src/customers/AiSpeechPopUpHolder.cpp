/*
 * Picks a random bubble from a list, hangs it over the character and scales it in and out with
 * tweens. Show does the common part: it selects, detaches and places the bubble, and the callers
 * then animate it from zero size. Hide is the way back: it switches the bubble off, returns it to
 * the holder and clears the selection. m_SpeechSelected links the calls, since following, ending
 * and deactivating act on the bubble it holds and do nothing when it is empty.
 */
#include "customers/AiSpeechPopUpHolder.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kGrow = 0.3f;
}

void AiSpeechPopUpHolder::ComeIntoGymSpeechPopUp(float startDelay, float endDelay) {
  ShowForAWhile(m_IntoGymSpeechPopUps, startDelay, endDelay);
}

void AiSpeechPopUpHolder::LeaveGymSpeechPopUp(float startDelay, float endDelay) {
  ShowForAWhile(m_LeaveGymSpeechPopUps, startDelay, endDelay);
}

// Unlike the greeting and the farewell, this bubble gets no shrink tween here, so it stays up
// until EndTrainingSpeechPopUp or DiActivatePOpUp is called.
void AiSpeechPopUpHolder::StartTrainingSpeechPopUp(float startDelay) {
  SceneObject* bubble = Show(m_IntoGymSpeechPopUps);
  if (!bubble) return;
  bubble->GetTransform().SetLocalScale(glm::vec3(0));
  Tweens::Scale(bubble->GetTransform(), 1.0f, kGrow)->SetDelay(startDelay)->SetEase(Ease::OutCubic);
}

void AiSpeechPopUpHolder::EndTrainingSpeechPopUp(float endDelay) {
  SceneObject* bubble = m_SpeechSelected.Get();
  if (!bubble) return;
  Ref<SceneObject> shown(bubble);
  // The callback holds Refs and tests both when it runs, because the bubble or the holder may be
  // gone by the time the delay and the shrinking are over.
  Ref<AiSpeechPopUpHolder> self(this);
  Tweens::Scale(bubble->GetTransform(), 0.0f, kGrow)->SetDelay(endDelay)->SetEase(Ease::OutCubic)->OnComplete([self, shown] {
    if (SceneObject* b = shown.Get(); b && self) self->Hide(*b);
  });
}

void AiSpeechPopUpHolder::PopUpFollowPlayer(glm::vec3 position) {
  if (m_SpeechSelected) ChangePositionPOpUp(position);
}

// Besides moving the bubble this also switches it on, so Show relies on it to make a fresh bubble
// visible. The fixed tilt is set again on each call.
void AiSpeechPopUpHolder::ChangePositionPOpUp(glm::vec3 position) {
  SceneObject* bubble = m_SpeechSelected.Get();
  if (!bubble) return;
  bubble->GetTransform().SetPosition(position + m_Offset);
  bubble->SetActive(true);
  bubble->GetTransform().SetEulerAngles({20, 0, 0});
}

void AiSpeechPopUpHolder::DiActivatePOpUp() {
  if (SceneObject* bubble = m_SpeechSelected.Get()) Hide(*bubble);
}

SceneObject* AiSpeechPopUpHolder::Show(const std::vector<Ref<SceneObject>>& bubbles) {
  if (bubbles.empty()) return nullptr;
  // The upper bound is exclusive, so three bubbles give an index of 0, 1 or 2. An empty entry
  // returns null before the selection is touched.
  SceneObject* bubble = bubbles[static_cast<size_t>(Random::Range(0, static_cast<int>(bubbles.size())))].Get();
  if (!bubble) return nullptr;
  m_SpeechSelected = bubble;
  // Detached, the bubble does not turn with the character.
  bubble->SetParent(nullptr);
  // A bubble picked again may still be shrinking from its last showing. Without this, that tween
  // would fight the new one and its callback would hide the bubble early.
  Tweens::Kill(bubble->GetTransform());
  ChangePositionPOpUp(CharacterPosition());
  return bubble;
}

void AiSpeechPopUpHolder::ShowForAWhile(const std::vector<Ref<SceneObject>>& bubbles, float startDelay, float endDelay) {
  SceneObject* bubble = Show(bubbles);
  if (!bubble) return;
  Transform& t = bubble->GetTransform();
  // Show has already made the bubble active, so it has to be at zero size here or it would stand
  // at its old size during the start delay.
  t.SetLocalScale(glm::vec3(0));
  Ref<SceneObject> shown(bubble);
  // The bubble hangs in the scene on its own while shown, so its tweens may outlive the holder.
  Ref<AiSpeechPopUpHolder> self(this);
  // The shrink tween is created only when the growing completes, so endDelay counts from then.
  // With a startDelay of 1 and an endDelay of 2 the bubble is full size at 1.3, starts to shrink
  // at 3.3 and is hidden at 3.6.
  Tweens::Scale(t, 1.0f, kGrow)->SetDelay(startDelay)->SetEase(Ease::OutCubic)->OnComplete([self, shown, endDelay] {
    SceneObject* b = shown.Get();
    if (!b) return;
    Tweens::Scale(b->GetTransform(), 0.0f, kGrow)->SetDelay(endDelay)->SetEase(Ease::OutCubic)->OnComplete([self, shown] {
      if (SceneObject* b2 = shown.Get(); b2 && self) self->Hide(*b2);
    });
  });
}

void AiSpeechPopUpHolder::Hide(SceneObject& bubble) {
  // A bubble replaced by a newer one is hidden by its own tweens, without forgetting the new one.
  bubble.SetActive(false);
  bubble.SetParent(&Object(), false);
  if (m_SpeechSelected.Get() == &bubble) m_SpeechSelected = nullptr;
}

// Uses the parent's position, or the holder's own when it has no parent.
glm::vec3 AiSpeechPopUpHolder::CharacterPosition() const {
  const SceneObject* parent = Object().Parent();
  return (parent ? parent->GetTransform() : GetTransform()).Position();
}
