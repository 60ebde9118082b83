/*
 * Starts one endless scale tween at creation, or leaves the scale alone when there is no tween
 * system.
 */
#include "player/UIEnviromentCornersImage.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Transform.h"

void UIEnviromentCornersImage::OnCreated() {
  if (!Tweens::Current()) return;
  Transform& t = GetTransform();
  const glm::vec3 s = t.LocalScale();
  // The shrink is subtracted, not multiplied: a scale of 1 swings to 0.8, a scale of 2 to 1.8.
  Tweens::Scale(t, glm::vec3(s.x - kShrink, s.y - kShrink, s.z), kSeconds)
      ->SetEase(Ease::InOutSine)
      ->SetLoops(-1, LoopType::Yoyo)
      ->SetCosmetic();
}
