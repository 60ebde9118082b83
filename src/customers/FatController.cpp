/*
 * Switches the body between its two shapes at once, by setting blend shape weight 0 or kFat.
 */
#include "customers/FatController.h"

#include "platform/render/MeshRenderer.h"

void FatController::DicreaseFat() {
  m_SkinnedMeshRenderer->SetBlendShapeWeight(0);
}

void FatController::ResetFat() {
  m_SkinnedMeshRenderer->SetBlendShapeWeight(kFat);
}
