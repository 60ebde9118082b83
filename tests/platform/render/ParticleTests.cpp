/*
 * Checks how ParticleEmitter makes, ages and drops particles. A test makes an emitter from a
 * preset, may change its public fields, steps the engine with Frames or Seconds, and then reads
 * the particle list. Burst presets emit once and stop playing, while stream presets emit at a rate
 * until stopped.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/ParticleEmitter.h"
#include "support/EngineFixture.h"

namespace {
using Preset = ParticleEmitter::Preset;

class ParticleTest : public EngineFixture {
 protected:
  // Tests that measure distance from the emitter count on this position.
  ParticleEmitter& Emitter(Preset preset) {
    SceneObject& o = Make("Effect");
    o.GetTransform().SetPosition({2, 1, 3});
    return o.AddComponent<ParticleEmitter>(preset);
  }
};

TEST_F(ParticleTest, BurstsEmitOnceAndDieOut) {
  for (Preset p : {Preset::SmokePuff, Preset::Confetti}) {
    ParticleEmitter& e = Emitter(p);
    Frames(1);
    const size_t first = e.Particles().size();
    EXPECT_EQ(int(first), e.burstCount);
    // Playing ends with the emission, not with the last particle, so it is already false while the
    // whole burst is in the air.
    EXPECT_FALSE(e.IsPlaying());
    Frames(10);
    EXPECT_LE(e.Particles().size(), first);
    Seconds(e.lifetime * 1.3);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
  }
}

TEST_F(ParticleTest, StreamsEmitAtTheirRateUntilStopped) {
  for (Preset p : {Preset::Sweat, Preset::Water}) {
    ParticleEmitter& e = Emitter(p);
    e.lifetime = 100;  // none die during the count
    // Lifts the cap out of the way, so that the rate alone sets the count.
    e.maxParticles = 100000;
    Seconds(2);
    // The slack is a twentieth of the expected count plus one: a rate of 50 would allow 100 give
    // or take 6.
    EXPECT_NEAR(double(e.Particles().size()), e.rate * 2, e.rate * 0.1 + 1);
    e.Stop();
    const size_t stopped = e.Particles().size();
    Seconds(1);
    EXPECT_EQ(e.Particles().size(), stopped);
  }
}

TEST_F(ParticleTest, CapsAtMaxParticlesAndFreezesWithTheGameClock) {
  ParticleEmitter& e = Emitter(Preset::Water);
  e.maxParticles = 10;
  Seconds(1);
  EXPECT_EQ(e.Particles().size(), 10u);
  const glm::vec3 before = e.Particles()[0].position;
  Frames(5, 0.0f);  // paused: nothing moves
  EXPECT_EQ(e.Particles()[0].position, before);
}

TEST_F(ParticleTest, EffectsNeverDisturbTheGameRandomSequence) {
  Random::Seed(7);
  const int expected = Random::Range(0, 1000000);
  // Seeding again replays the sequence, so the next draw must equal the one recorded above. If the
  // emitter drew from the same generator, it would use up values and shift that draw.
  Random::Seed(7);
  ParticleEmitter& e = Emitter(Preset::Confetti);
  Frames(3);
  // Without particles nothing would have been randomised, and the comparison would prove nothing.
  ASSERT_FALSE(e.Particles().empty());
  EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST_F(ParticleTest, ParticlesStartAroundTheEmitterAndFadeOut) {
  ParticleEmitter& e = Emitter(Preset::SmokePuff);
  Frames(1);
  for (const auto& p : e.Particles()) EXPECT_LT(glm::distance(p.position, glm::vec3(2, 1, 3)), 1.0f);
  // Ages a copy, which leaves the emitter's own list as it is.
  ParticleEmitter::Particle old = e.Particles()[0];
  old.age = old.lifetime;
  EXPECT_NEAR(e.ColorAt(old).a, 0, 1e-5f);
}

TEST_F(ParticleTest, DisablingClearsTheEffect) {
  ParticleEmitter& e = Emitter(Preset::Water);
  Seconds(0.5);
  ASSERT_FALSE(e.Particles().empty());
  e.SetEnabled(false);
  // No frame runs in between: disabling itself empties the list.
  EXPECT_TRUE(e.Particles().empty());
}
// A run that draws nothing makes no particles, while the effects still play and stop; shown again,
// they make particles as before.
TEST_F(ParticleTest, UnseenEffectsPlayAndStopButMakeNoParticles) {
  // The switch is static and outlives the test, so a destructor turns it back on however the test
  // ends.
  struct ShownBack {
    ~ShownBack() { ParticleEmitter::SetParticlesShown(true); }
  } back;
  ParticleEmitter::SetParticlesShown(false);
  ParticleEmitter& stream = Emitter(Preset::Water);
  ParticleEmitter& burst = Emitter(Preset::Confetti);
  Seconds(1);
  EXPECT_TRUE(stream.IsPlaying());
  EXPECT_TRUE(stream.Particles().empty());
  EXPECT_TRUE(burst.Particles().empty());
  burst.Play();
  EXPECT_TRUE(burst.Particles().empty());
  ParticleEmitter::SetParticlesShown(true);
  Seconds(0.5);
  EXPECT_FALSE(stream.Particles().empty());
  burst.Play();
  // Play emits on the call itself, with no frame needed. The exact count also shows that the
  // bursts played unseen were dropped, not saved up.
  EXPECT_EQ(int(burst.Particles().size()), burst.burstCount);
  stream.Stop();
  EXPECT_FALSE(stream.IsPlaying());
}

}  // namespace
