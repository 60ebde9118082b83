#include "customers/FatController.h"

#include "platform/render/MeshRenderer.h"

void FatController::DicreaseFat() {
  if (MeshRenderer* r = m_SkinnedMeshRenderer.Get()) r->SetBlendShapeWeight(0);
}

void FatController::ResetFat() {
  if (MeshRenderer* r = m_SkinnedMeshRenderer.Get()) r->SetBlendShapeWeight(kFat);
}
