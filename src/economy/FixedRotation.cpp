/*
 * Sets the world rotation to identity, then rereads the stamp so that its own write is not taken
 * for a change.
 */
#include "economy/FixedRotation.h"

#include "platform/core/SceneObject.h"

void FixedRotation::OnAfterFrame() {
  Transform& t = GetTransform();
  if (m_SquaredAt != 0 && t.WorldStamp() == m_SquaredAt) return;
  t.SetRotation(glm::quat(1, 0, 0, 0));
  m_SquaredAt = t.WorldStamp();
}
