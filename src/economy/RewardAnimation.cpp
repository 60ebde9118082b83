/*
 * Starts the bag's motion from a fixed pose: earlier tweens are killed first, so a repeated call
 * does not stack loops.
 */
#include "economy/RewardAnimation.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void RewardAnimation::AnimationReward() {
  Transform& t = GetTransform();
  KillDoTween();
  t.SetLocalPosition(glm::vec3(0));
  t.SetLocalScale(glm::vec3(0.5f));
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  Tweens::Scale(t, glm::vec3(1), 0.5f)->SetEase(Ease::OutBack);
  Tweens::LocalRotate(t, m_Rotation, m_RotationTime, RotateMode::Beyond360)
      ->SetEase(m_RotationEase)
      ->SetLoops(-1, LoopType::Restart)
      ->SetCosmetic();
  // Yoyo retraces the move, so with the default 0.8 s a full bob takes 1.6 s. The glow uses the
  // same time and stays in step.
  Tweens::LocalMove(t, m_MovePosition, m_MoveTime)->SetEase(m_MoveEase)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
  if (SceneObject* glow = m_Glow.Get()) {
    Transform& g = glow->GetTransform();
    g.SetLocalScale(glm::vec3(0.8f, 1, 0.8f));
    Tweens::Scale(g, glm::vec3(1.1f, 1, 1.1f), m_MoveTime)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
  }
}

// The endless loops need this to stop; the glow is a separate tween target.
void RewardAnimation::KillDoTween() {
  Tweens::Kill(GetTransform());
  if (SceneObject* glow = m_Glow.Get()) Tweens::Kill(glow->GetTransform());
}
