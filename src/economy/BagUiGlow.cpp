/*
 * Starts an endless turn about the z axis; linear easing keeps the speed even across each restart.
 */
#include "economy/BagUiGlow.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void BagUiGlow::OnCreated() {
  Tweens::LocalRotate(GetTransform(), glm::vec3(0, 0, 360), 6, RotateMode::Beyond360)
      ->SetEase(Ease::Linear)
      ->SetLoops(-1, LoopType::Restart)
      ->SetCosmetic();
}
