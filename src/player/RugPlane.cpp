/*
 * Eases the mat's scale up on activation and back to 1 on release.
 */
#include "player/RugPlane.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void RugPlane::ActivateRugPlane() {
  Transform& t = GetTransform();
  // Growth counts from the current scale: a mat at 1 widens to 1.2 in x and z.
  const glm::vec3 s = t.LocalScale();
  Tweens::Scale(t, glm::vec3(s.x + 0.2f, s.y, s.z + 0.2f), 0.3f)->SetEase(Ease::InOutSine);
}

void RugPlane::DisableRugPlane() { Tweens::Scale(GetTransform(), glm::vec3(1), 0.3f)->SetEase(Ease::InOutSine); }
