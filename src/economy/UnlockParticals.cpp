/*
 * Plays a burst once, independently of the object that owned it.
 */
#include "economy/UnlockParticals.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEmitter.h"

void UnlockParticals::ActivateParticals() {
  if (!m_UnlockParticals) return;
  SceneObject& burst = *m_UnlockParticals;
  // Detached so that hiding or destroying the owner does not cut the burst short.
  burst.SetParent(nullptr, true);
  burst.SetActive(true);
  if (auto* emitter = burst.GetComponent<ParticleEmitter>()) emitter->Play();
  Ref<SceneObject> done = &burst;
  Tweens::DelayedCall(2.0f, [done] {
    if (done && Engine::Current()) Engine::Current()->Destroy(*done);
  });
  // The burst now belongs to the delayed call; a second activation finds nothing and returns.
  m_UnlockParticals = nullptr;
}
