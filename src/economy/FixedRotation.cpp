/*
 * Sets the identity rotation after the frame, overriding earlier turns.
 */
#include "economy/FixedRotation.h"

#include "platform/core/SceneObject.h"

void FixedRotation::OnAfterFrame() { GetTransform().SetRotation(glm::quat(1, 0, 0, 0)); }
