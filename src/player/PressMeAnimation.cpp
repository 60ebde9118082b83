/*
 * Builds an endless two-beat scale pulse whenever the component is enabled.
 */
#include "player/PressMeAnimation.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void PressMeAnimation::OnEnabled() {
  Transform& t = GetTransform();
  Tweens::Kill(t);
  Tweens::KillById(kPulseId);
  // A pulse killed midway can leave a scale such as 1.05, so the new one starts from 1.
  t.SetLocalScale(glm::vec3(1));
  auto pulse = Tweens::NewSequence();
  // One round lasts 1.5 + 0.2 + 0.15 + 0.15 + 0.25 = 2.25 seconds, the first 1.5 of them still.
  pulse->AppendInterval(1.5f);
  pulse->Append(Tweens::Scale(t, 1.1f, 0.2f)->SetEase(Ease::OutQuart));
  pulse->Append(Tweens::Scale(t, 1.0f, 0.15f)->SetEase(Ease::InQuad));
  pulse->Append(Tweens::Scale(t, 1.1f, 0.15f)->SetEase(Ease::OutQuart));
  pulse->Append(Tweens::Scale(t, 1.0f, 0.25f)->SetEase(Ease::InOutQuad));
  pulse->SetId(kPulseId);
  pulse->SetLoops(-1, LoopType::Restart);
}
