/*
 * Binds the names used by clip events to handlers that pass pace and end-of-activity events to the
 * AiController, or change the body's mesh and texture for the shower. GoToShower stores the
 * present look and EndShower puts it back, with m_InShowerLook telling whether a stored look is in
 * force. The puff accompanies GoToShower and has an event of its own, while EndShower plays none.
 */
#include "customers/ActivitiesAnimationEvents.h"

#include "audio/The.h"
#include "customers/AiController.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

void ActivitiesAnimationEvents::OnCreated() {
  AnimationEvents::Register(*this, "LeaveGymActivation", [this] { LeaveGymActivation(); });
  AnimationEvents::Register(*this, "ResetAnimationSpeed", [this] { ResetAnimationSpeed(); });
  // This handler takes the event itself, because the new speed is the float set on the clip's
  // event.
  AnimationEvents::Register(*this, "IncreaseAnimationSpeed", [this](const ClipEvent& e) {
    m_AiController->IncreaseAnimationSpeed(e.floatParameter);
  });
  AnimationEvents::Register(*this, "GoToShower", [this] { GoToShower(); });
  AnimationEvents::Register(*this, "EndShower", [this] { EndShower(); });
  AnimationEvents::Register(*this, "ShowerEndParticals", [this] { ShowerEndParticals(); });
}

void ActivitiesAnimationEvents::LeaveGymActivation() {
  m_AiController->LeaveOrStartAnotherActivitieAnimator();
}

void ActivitiesAnimationEvents::ResetAnimationSpeed() {
  m_AiController->ResetAnimationSpeed();
}

void ActivitiesAnimationEvents::GoToShower() {
  MeshRenderer* body = m_SkinnedMeshRenderer.Get();
  if (!body) return;
  // Remember the clothed look once, so that a second call cannot lose it.
  if (!m_InShowerLook) {
    m_ExistingMesh = body->mesh;
    m_ExistingTexture = body->material ? body->material->MainTexture() : nullptr;
  }
  m_InShowerLook = true;
  // Mesh and texture are swapped separately, so if one is not set that half of the look stays as
  // it was.
  if (m_NakedMesh) body->mesh = m_NakedMesh;
  if (body->material && m_NakedTexture) body->material->SetMainTexture(m_NakedTexture);
  Puff();
}

void ActivitiesAnimationEvents::EndShower() {
  MeshRenderer* body = m_SkinnedMeshRenderer.Get();
  // Without a GoToShower before it this does nothing; otherwise the look stored on an earlier
  // visit could be put on again.
  if (!body || !m_InShowerLook) return;
  m_InShowerLook = false;
  if (m_ExistingMesh) body->mesh = m_ExistingMesh;
  if (body->material && m_ExistingTexture) body->material->SetMainTexture(m_ExistingTexture);
}

void ActivitiesAnimationEvents::ShowerEndParticals() { Puff(); }

void ActivitiesAnimationEvents::Puff() {
  m_ChangeClothesParticals->Play();
  const SceneObject& o = m_SkinnedMeshRenderer->Object();
  The::Play3D(&Sounds::smokePuff, o.GetTransform().Position());
}
