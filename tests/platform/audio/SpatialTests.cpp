// Sources placed in the world: distance roll-off, direction and doppler, heard from the listener.
#include "platform/audio/AudioFixture.h"

namespace {

class SpatialTest : public AudioFixture {
 protected:
  // The listener is left where Make puts it; the distances in these tests count on that being the
  // origin, unrotated.
  SpatialTest() {
    SceneObject& ears = Make("Camera");
    ears.AddComponent<AudioListener>();
    listener = &ears;
  }
  // A constant clip of 1.0 makes each rendered sample equal to the gain itself. Doppler is off so
  // that moving a source changes only its level; DopplerTest turns it back on.
  AudioSource& Placed(glm::vec3 at) {
    AudioSource& s = Source(Constant(96000, 1.0f));
    s.SetSpatialBlend(1);
    s.SetDopplerLevel(0);
    s.GetTransform().SetPosition(at);
    return s;
  }
  // Left and right level heard for one frame after the listener was sent.
  std::pair<float, float> Heard(AudioSource& s) {
    // The update comes before Play so that the source starts against the listener's current pose,
    // which matters when a test has just turned the listener.
    audio->Update(kFrame);
    s.Play();
    auto out = Render(8);
    return {Left(out, 4), Right(out, 4)};
  }
  SceneObject* listener = nullptr;
};

struct RolloffCase {
  RolloffMode mode;
  float minDistance, maxDistance, distance, gain;
  // GoogleTest prints a parameter through this operator, so a failing case names its mode and
  // distances.
  friend std::ostream& operator<<(std::ostream& o, const RolloffCase& c) {
    return o << "mode " << int(c.mode) << " at " << c.distance << " between " << c.minDistance << " and " << c.maxDistance;
  }
};
class RolloffTest : public SpatialTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(RolloffTest, GainFollowsTheCurve) {
  const auto c = GetParam();
  // Straight ahead of the listener, so panning favours neither ear and both channels carry the
  // bare roll-off gain.
  AudioSource& s = Placed({0, 0, c.distance});
  s.SetRolloffMode(c.mode);
  s.SetMinDistance(c.minDistance);
  s.SetMaxDistance(c.maxDistance);
  if (c.mode == RolloffMode::Custom) s.SetCustomRolloffCurve(RolloffCurve::Default());
  auto [l, r] = Heard(s);
  EXPECT_NEAR(l, c.gain, 1e-5);
  EXPECT_NEAR(r, c.gain, 1e-5);
}
// Logarithmic gain is minimum over distance, with distance held between the two limits: 1 / 2
// gives 0.5, and 2 / 10 gives 0.2 at distance 40. Linear falls evenly between them: 1 - (6 - 1) /
// 10 is 0.5. The custom values fit 1 - (3t² - 2t³) with t as distance over maximum: 125 / 500 is
// 0.25, which gives 0.84375.
INSTANTIATE_TEST_SUITE_P(
    Modes, RolloffTest,
    ::testing::Values(RolloffCase{RolloffMode::Logarithmic, 1, 500, 0.5f, 1},
                      RolloffCase{RolloffMode::Logarithmic, 1, 500, 2, 0.5f},
                      RolloffCase{RolloffMode::Logarithmic, 2, 10, 40, 0.2f},  // held past the maximum
                      RolloffCase{RolloffMode::Linear, 1, 11, 6, 0.5f},
                      RolloffCase{RolloffMode::Linear, 1, 11, 20, 0},
                      RolloffCase{RolloffMode::Linear, 3, 11, 2, 1},
                      RolloffCase{RolloffMode::Custom, 1, 500, 250, 0.5f},
                      RolloffCase{RolloffMode::Custom, 1, 500, 125, 0.84375f},
                      RolloffCase{RolloffMode::Custom, 1, 500, 600, 0}));

TEST_F(SpatialTest, DirectionPansAndSpreadWidens) {
  AudioSource& right = Placed({1, 0, 0});
  auto [l, r] = Heard(right);
  EXPECT_FLOAT_EQ(l, 0);
  EXPECT_FLOAT_EQ(r, 1);
  // Heard calls Play each time, so the source is stopped between measurements to start afresh.
  right.Stop();

  right.SetSpread(180);
  std::tie(l, r) = Heard(right);
  EXPECT_FLOAT_EQ(l, 1);
  EXPECT_FLOAT_EQ(r, 1);
  right.Stop();

  right.SetSpread(0);
  listener->GetTransform().SetEulerAngles({0, 180, 0});  // turned round: the source is on the left
  std::tie(l, r) = Heard(right);
  // A half turn goes through sines and cosines that are not exact in floats, hence a tolerance
  // here where the unrotated cases compare more tightly.
  EXPECT_NEAR(l, 1, 1e-5);
  EXPECT_NEAR(r, 0, 1e-5);
}

TEST_F(SpatialTest, HalfBlendMixesPlainAndPlacedLevels) {
  AudioSource& s = Placed({0, 0, 4});  // logarithmic, min 1: 0.25 when fully placed
  s.SetSpatialBlend(0.5f);
  auto [l, r] = Heard(s);
  // Half of the plain level 1 plus half of the placed level 0.25 is 0.625.
  EXPECT_NEAR(l, 0.625f, 1e-5);
  EXPECT_NEAR(r, 0.625f, 1e-5);
}

struct DopplerCase {
  float level;
  float speedAway;  // metres per second, negative towards the listener
  // Clip samples consumed per rendered sample; 1 is normal speed.
  double expectedRate;
  friend std::ostream& operator<<(std::ostream& o, const DopplerCase& c) {
    return o << "level " << c.level << " moving away at " << c.speedAway;
  }
};
class DopplerTest : public SpatialTest, public ::testing::WithParamInterface<DopplerCase> {};

TEST_P(DopplerTest, MovingSourceShiftsThePitch) {
  const auto c = GetParam();
  AudioSource& s = Placed({0, 0, 10});
  // Placed switched doppler off, so the level has to be set after it.
  s.SetDopplerLevel(c.level);
  // Gives the engine a first position to measure the later move from.
  audio->Update(0.01f);
  s.Play();
  s.GetTransform().SetPosition({0, 0, 10 + c.speedAway * 0.01f});
  audio->Update(0.01f);  // velocity from the move over 10 ms
  Render(4800);
  // Playback position over frames rendered is the rate. Moving away at 34.3 should use about 4364
  // clip samples for 4800 frames, as 343 / 377.3 is 0.909.
  EXPECT_NEAR(double(s.TimeSamples()) / 4800.0, c.expectedRate, 0.002);
}
// The speed of sound is taken as 343, so a tenth of it away gives 343 / 377.3 and the same speed
// closer gives 343 / 308.7. The level scales the departure from 1: at 0.5 the rate is about 0.955.
INSTANTIATE_TEST_SUITE_P(Speeds, DopplerTest,
                         ::testing::Values(DopplerCase{1, 34.3f, 343.0 / 377.3}, DopplerCase{1, -34.3f, 343.0 / 308.7},
                                           DopplerCase{0, 34.3f, 1.0}, DopplerCase{0.5f, 34.3f, 1 - 0.5 * (1 - 343.0 / 377.3)}));

TEST_F(SpatialTest, PlacedSourceFollowsItsObject) {
  AudioSource& s = Placed({0, 0, 1});
  s.SetLoop(true);
  Heard(s);
  s.GetTransform().SetPosition({0, 0, 4});
  audio->Update(kFrame);
  // The level does not jump after a move, so these frames are thrown away before measuring. At
  // distance 4 the gain settles at 1 / 4.
  Render(512);  // glide to the new level
  auto out = Render(8);
  EXPECT_NEAR(Left(out, 4), 0.25f, 1e-5);
}

}  // namespace
