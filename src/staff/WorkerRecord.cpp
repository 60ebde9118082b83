/*
 * Turns a worker's level and hired flag into a save record and back, and spawns a short-lived copy
 * of a particle burst. Nothing here keeps state between calls: Capture and Restore share only
 * their two key names, and the burst is removed by a delayed call.
 */
#include "staff/WorkerRecord.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/anim/Tweens.h"

namespace {
constexpr float kBurstLife = 1;

// The authored look of an effect, without the particles it is showing now.
void CopySettings(const ParticleEmitter& from, ParticleEmitter& to) {
  // Fields are copied one by one, so a setting added to the emitter has to be added here too, or
  // the copy keeps its default.
  to.mode = from.mode;
  // Forced on instead of copied, because BurstCopy never starts the emitter itself.
  to.playOnStart = true;
  to.worldSpace = from.worldSpace;
  to.rate = from.rate;
  to.burstCount = from.burstCount;
  to.lifetime = from.lifetime;
  to.speed = from.speed;
  to.direction = from.direction;
  to.spread = from.spread;
  to.emitBox = from.emitBox;
  to.gravity = from.gravity;
  to.drag = from.drag;
  to.sizeStart = from.sizeStart;
  to.sizeEnd = from.sizeEnd;
  to.colorStart = from.colorStart;
  to.colorEnd = from.colorEnd;
  to.randomColors = from.randomColors;
  to.square = from.square;
  to.maxParticles = from.maxParticles;
}
}  // namespace

StateMap WorkerRecord::Capture(int level, bool hired) {
  StateMap state;
  state.SetInt("WorkerLevel", level);
  // The spelling of this key has to match Restore and the saves already written.
  state.SetBool("IsPurchared", hired);
  return state;
}

void WorkerRecord::Restore(const StateMap& state, int& level, bool& hired) {
  // Both values are read before either is assigned, so a throw leaves the caller's level and flag
  // untouched.
  const int restoredLevel = state.GetInt("WorkerLevel");
  const bool restoredHired = state.GetBool("IsPurchared");
  level = std::max(restoredLevel, 0);  // a broken record never makes a worker owe levels
  hired = restoredHired;
}

void WorkerRecord::BurstCopy(SceneObject* burstTemplate) {
  Engine* engine = Engine::Current();
  if (!burstTemplate || !engine) return;
  const glm::vec3 at = burstTemplate->GetTransform().Position();
  SceneObject& copy = engine->CreateObject(burstTemplate->Name() + " (burst)");
  copy.GetTransform().SetPosition(at);
  if (const ParticleEmitter* source = burstTemplate->GetComponent<ParticleEmitter>()) {
    CopySettings(*source, copy.AddComponent<ParticleEmitter>());
  }
  copy.SetActive(true);
  engine->Place(copy);
  // The reference turns empty if the copy is destroyed earlier, and the delayed call then does
  // nothing.
  Ref<SceneObject> gone(copy);
  Tweens::DelayedCall(kBurstLife, [gone] {
    if (SceneObject* o = gone.Get())
      if (Engine* e = Engine::Current()) e->Destroy(*o);
  });
}
