/*
 * On creation starts three tweens that run side by side: a half-second pop to full size, an
 * endless turn and an endless bob.
 */
#include "player/ArrowAnimation.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void ArrowAnimation::OnCreated() {
  Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.5f));
  Tweens::Scale(t, glm::vec3(1), 0.5f)->SetEase(Ease::OutBack);
  Tweens::Rotate(t, m_Rotation, m_RotationTime, RotateMode::Beyond360)
      ->SetEase(m_RotationEase)
      ->SetLoops(-1, LoopType::Restart)
      ->SetCosmetic();
  // Yoyo reverses alternate passes, avoiding a jump.
  Tweens::MoveY(t, m_MovePosition.y, m_MoveTime)->SetEase(m_MoveEase)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
}
