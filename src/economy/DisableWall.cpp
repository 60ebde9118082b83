#include "economy/DisableWall.h"

#include "platform/anim/Tweens.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/Navigation.h"

namespace {
// The floor behind a wall that is gone becomes walkable (a mesh not built yet has it at its build).
void OpenTheFloor() {
  if (Navigation* nav = Navigation::Current(); nav && nav->Mesh().IsBuilt()) nav->Mesh().RebuildChangedTiles();
}
}  // namespace

void DisableWall::DisableObject() {
  SceneObject& wall = Object();
  wall.SetLayer(0);
  // A room restored at scene start is open at once: no sinking to watch before the game begins.
  if (!wall.InPlay() || !wall.ActiveInHierarchy()) {
    wall.SetActive(false);
    OpenTheFloor();
    return;
  }
  Transform& t = wall.GetTransform();
  Ref<SceneObject> self = &wall;
  Tweens::MoveY(t, t.Position().y - 5, 1.0f)->SetEase(Ease::InOutBack)->OnComplete([self] {
    if (!self) return;
    Tweens::Kill(self->GetTransform());
    self->SetActive(false);
    OpenTheFloor();
  });
}
