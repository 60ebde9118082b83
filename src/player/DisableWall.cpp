/*
 * Sinks its object five units over a second, then deactivates it, unless the object has gone by
 * the time the tween completes.
 */
#include "player/DisableWall.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"

void DisableWall::DisableObject() {
  SceneObject& wall = Object();
  wall.SetLayer(0);
  Transform& t = wall.GetTransform();
  Ref<SceneObject> self = &wall;
  Tweens::MoveY(t, t.Position().y - 5, 1.0f)->SetEase(Ease::InOutBack)->OnComplete([self] {
    if (!self) return;
    Tweens::Kill(self->GetTransform());
    self->SetActive(false);
  });
}
