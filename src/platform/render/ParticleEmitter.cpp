/*
 * Runs a CPU particle effect whose settings are public fields that a preset fills in. Play either
 * emits one burst at once or marks a stream as playing, and each frame Simulate emits what a
 * stream owes, then ages, moves and removes particles. Emit is where both kinds create particles,
 * drawing on the emitter's own random source. While particles are switched off globally, Emit and
 * Simulate return without touching the list.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void ParticleEmitter::ApplyPreset(Preset preset) {
  // Cleared first because only Confetti sets these two, so an emitter switched from it to another
  // preset goes back to soft dots in one colour range.
  randomColors.clear();
  square = false;
  switch (preset) {
    case Preset::Sweat:
      mode = Mode::Continuous, rate = 6, lifetime = 0.7f, speed = 1.6f, spread = 0.6f;
      gravity = 6, drag = 0, sizeStart = 0.11f, sizeEnd = 0.06f, emitBox = {0.25f, 0.1f, 0.25f};
      colorStart = {0.55f, 0.85f, 1.0f, 0.95f}, colorEnd = {0.55f, 0.85f, 1.0f, 0.0f};
      break;
    case Preset::SmokePuff:
      mode = Mode::Burst, burstCount = 14, lifetime = 0.8f, speed = 1.2f, spread = 1.0f;
      gravity = -0.6f, drag = 2.5f, sizeStart = 0.35f, sizeEnd = 0.8f, emitBox = {0.4f, 0.1f, 0.4f};
      colorStart = {0.95f, 0.95f, 0.95f, 0.8f}, colorEnd = {0.85f, 0.85f, 0.88f, 0.0f};
      break;
    case Preset::Water:
      mode = Mode::Continuous, rate = 60, lifetime = 0.6f, speed = 0.8f, spread = 0.15f;
      direction = {0, -1, 0}, gravity = 9, drag = 0, sizeStart = 0.07f, sizeEnd = 0.05f;
      emitBox = {0.3f, 0.0f, 0.3f};
      colorStart = {0.7f, 0.9f, 1.0f, 0.85f}, colorEnd = {0.7f, 0.9f, 1.0f, 0.2f};
      break;
    case Preset::Confetti:
      mode = Mode::Burst, burstCount = 60, lifetime = 1.6f, speed = 6, spread = 0.45f;
      direction = {0, 1, 0}, gravity = 7, drag = 1.2f, sizeStart = 0.16f, sizeEnd = 0.14f;
      emitBox = {0.3f, 0.0f, 0.3f}, square = true;
      colorStart = colorEnd = {1, 1, 1, 1};
      randomColors = {{1.0f, 0.36f, 0.42f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.5f, 1},
                      {0.3f, 0.6f, 1.0f, 1},   {0.8f, 0.45f, 1.0f, 1}};
      break;
  }
}

void ParticleEmitter::OnStart() {
  if (playOnStart) Play();
}

void ParticleEmitter::Play() {
  m_Playing = true;
  if (mode == Mode::Burst) {
    Emit(burstCount);
    m_Playing = false;  // a burst is over once it has been emitted
  }
}

glm::vec3 ParticleEmitter::Origin() const { return worldSpace ? GetTransform().Position() : glm::vec3(0); }

// The w of 0 keeps the object's translation out of the direction. Its scale can still change the
// length, so Emit normalizes the result again.
glm::vec3 ParticleEmitter::Direction() const {
  const glm::vec3 d = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  return worldSpace ? glm::vec3(GetTransform().LocalToWorld() * glm::vec4(d, 0)) : d;
}

void ParticleEmitter::Emit(int count) {
  if (!s_ParticlesShown) return;
  const glm::vec3 origin = Origin();
  glm::vec3 dir = Direction();
  if (glm::length(dir) > 0) dir = glm::normalize(dir);
  // Particles over maxParticles are dropped, not postponed: a stream has already subtracted them
  // from m_Pending.
  for (int i = 0; i < count && int(m_Particles.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin + glm::vec3(Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)) *
                              emitBox;
    glm::vec3 jitter(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    // The tiny upward nudge keeps normalize from dividing by zero when the jitter exactly cancels
    // the direction.
    glm::vec3 v = glm::normalize(dir + jitter * spread * 1.5f + glm::vec3(0, 1e-4f, 0));
    p.velocity = v * speed * Uniform(0.7f, 1.15f);
    p.lifetime = lifetime * Uniform(0.75f, 1.25f);
    // The cast truncates, so five colours draw from 0 to 4.999 and give indices 0 to 4, never 5.
    p.color = randomColors.empty() ? colorStart
                                   : randomColors[size_t(Uniform(0, float(randomColors.size()) - 0.001f))];
    p.angle = Uniform(0, 6.283f);
    p.spin = square ? Uniform(-8, 8) : 0;
    m_Particles.push_back(p);
  }
}

void ParticleEmitter::OnFrame() { Simulate(Time::DeltaTime()); }

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0 || !s_ParticlesShown) return;
  if (m_Playing && mode == Mode::Continuous) {
    // Carries the fraction over between frames: at rate 60 and dt 0.016 the first frame owes 0.96
    // and emits none, the second owes 1.92, emits one and keeps 0.92.
    m_Pending += rate * dt;
    const int n = int(m_Pending);
    m_Pending -= float(n);
    Emit(n);
  }
  // Clamped at 0 so that a long frame stops particles instead of reversing them; drag 2.5 with dt
  // 0.1 keeps 0.75 of the velocity.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : m_Particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

glm::vec4 ParticleEmitter::ColorAt(const Particle& p) const {
  const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  if (randomColors.empty()) return glm::mix(p.color, colorEnd, life);
  // Picked colours keep their hue and fade out over the last third of the life.
  glm::vec4 c = p.color;
  // At life 0.5 the factor clamps to 1; at 0.9 it is 0.3.
  c.a *= std::clamp((1.0f - life) * 3.0f, 0.0f, 1.0f);
  return c;
}
