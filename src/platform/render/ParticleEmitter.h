#pragma once
// ParticleEmitter: a simple effect of small camera-facing sprites — a burst or a continuous stream —
// simulated on the CPU every frame, drawn by the renderer. Presets give the game's effects: sweat
// drops, a smoke puff, shower water and confetti. A run that draws nothing (the autopilot's sims)
// switches the sprites off: emitters still play and stop, but make and move no particles.
#include <glm/glm.hpp>
#include <random>

#include "platform/core/RandomMapping.h"
#include <vector>

#include "platform/core/Component.h"

class ParticleEmitter : public Component {
 public:
  enum class Mode { Burst, Continuous };
  enum class Preset { Sweat, SmokePuff, Water, Confetti };
  struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    glm::vec4 color{1};
    float age = 0;
    float lifetime = 1;
    float angle = 0;  // spin of square sprites, radians
    float spin = 0;
  };

  ParticleEmitter() = default;
  explicit ParticleEmitter(Preset preset) { ApplyPreset(preset); }
  void ApplyPreset(Preset preset);

  // Starts the effect: a burst emits at once, a stream keeps emitting until Stop().
  void Play();
  void Stop() { m_Playing = false; }
  bool IsPlaying() const { return m_Playing; }
  // Whether anyone sees the effects (true unless a run that draws nothing says otherwise).
  static void SetParticlesShown(bool shown) { s_ParticlesShown = shown; }
  static bool ParticlesShown() { return s_ParticlesShown; }

  // Particles alive or being emitted.
  bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
  void Emit(int count);
  void Clear() { m_Particles.clear(); }
  void Simulate(float dt);
  const std::vector<Particle>& Particles() const { return m_Particles; }
  // Size of a particle at an age in [0, 1] of its life.
  float SizeAt(float life) const { return sizeStart + (sizeEnd - sizeStart) * life; }
  // Colour of a particle now: from its start colour to the end colour over its life.
  glm::vec4 ColorAt(const Particle& p) const;

  Mode mode = Mode::Continuous;
  bool playOnStart = true;
  bool worldSpace = true;       // particles stay where they were emitted when the object moves
  float rate = 10;              // per second, streams
  int burstCount = 20;          // per Play(), bursts
  float lifetime = 1;           // seconds, each particle varies by ±25 %
  float speed = 2;
  glm::vec3 direction{0, 1, 0};  // main direction of travel
  float spread = 0.3f;          // 0 straight along the direction, 1 any way in the half space
  glm::vec3 emitBox{0};         // particles start anywhere in this box around the object
  float gravity = 0;            // world units per second squared, downwards
  float drag = 0;               // fraction of speed lost per second
  float sizeStart = 0.2f, sizeEnd = 0.1f;
  glm::vec4 colorStart{1}, colorEnd{1, 1, 1, 0};
  std::vector<glm::vec4> randomColors;  // when set, each particle picks one (confetti)
  bool square = false;                  // spinning squares rather than soft dots
  int maxParticles = 400;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisabled() override { m_Particles.clear(); }

 private:
  float Uniform(float a, float b) { return RandomMapping::Between(m_Rng, a, b); }
  glm::vec3 Origin() const;
  glm::vec3 Direction() const;

  static inline bool s_ParticlesShown = true;
  std::vector<Particle> m_Particles;
  // Effects have their own random source so that they never change the game's random sequence.
  std::minstd_rand m_Rng{12345};
  float m_Pending = 0;  // fraction of a particle owed to a stream
  bool m_Playing = false;
};
