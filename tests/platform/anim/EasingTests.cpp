/*
 * Checks the float easing curves against separate double formulas, at both ends and at 99 points
 * between. One table pairs the curves with their formulas and serves both the curve test and the
 * name test, so a curve added to it is covered by both. The remaining tests pass an EaseShape to
 * vary the overshoot, amplitude and period.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/anim/Easing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The closed forms, written out independently in double precision.
double Bounce(double t) {
  // The bounce is four parabolas of one steepness that meet at height 1. As 7.5625 is 2.75
  // squared, the first reaches exactly 1 at t = 1 / 2.75.
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    // Moving t to the middle of the arc puts its lowest point there, at 0.75. At the arc's edge
    // the distance is 0.5 / 2.75, which adds 0.25 and gives 1 again.
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

// staysInRange is false for the back and elastic curves, which leave 0..1 on their way; for the
// others the range is checked too.
struct Case {
  Ease ease;
  std::function<double(double)> closed;
  bool staysInRange;
};

// With this overshoot OutBack peaks at about 1.1, near t = 0.58.
const double s = 1.70158;
const Case kCases[] = {
    {Ease::Linear, [](double t) { return t; }, true},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }, true},
    {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }, true},
    {Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }, true},
    {Ease::InQuad, [](double t) { return t * t; }, true},
    {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }, true},
    {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }, true},
    {Ease::InCubic, [](double t) { return t * t * t; }, true},
    {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }, true},
    {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }, true},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }, true},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }, true},
    {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }, true},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }, true},
    {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }, true},
    {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }, true},
    {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }, true},
    {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }, true},
    {Ease::InOutExpo,
     [](double t) {
       // The powers do not reach 0 at the ends: t = 0 would give 2^-10 / 2, about 0.0005.
       if (t == 0 || t == 1) return t;
       return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     },
     true},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }, true},
    {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }, true},
    {Ease::InOutCirc,
     [](double t) {
       // Two quarter circles at half size. At t = 0.5 both roots are 0, so both halves give 0.5
       // and join without a step.
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     },
     true},
    {Ease::InBack, [](double t) { return (s + 1) * t * t * t - s * t * t; }, false},
    {Ease::OutBack, [](double t) { return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2); }, false},
    {Ease::InOutBack,
     [](double t) {
       // A larger overshoot, about 2.595, for halves drawn at half height. At t = 0.5 both
       // branches give 0.5.
       const double c = s * 1.525;
       return t < 0.5 ? (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
     },
     false},
    {Ease::OutElastic,
     [](double t) {
       // The shift 0.075 is a quarter of the period 0.3, so the wave begins at -1 + 1 = 0. At t =
       // 1 it has not quite died out and would give about 1.0005, hence the fixed ends.
       if (t == 0 || t == 1) return t;
       return std::pow(2, -10 * t) * std::sin((t - 0.075) * (2 * kPi) / 0.3) + 1;
     },
     false},
    {Ease::InElastic,
     [](double t) {
       // OutElastic turned about the centre, 1 - f(1 - t); here t = 0 is the end that would miss,
       // by about 0.0005.
       if (t == 0 || t == 1) return t;
       return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - 0.075) * (2 * kPi) / 0.3);
     },
     false},
    {Ease::OutBounce, [](double t) { return Bounce(t); }, true},
    {Ease::InBounce, [](double t) { return 1 - Bounce(1 - t); }, true},
    {Ease::InOutBounce,
     [](double t) { return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2; }, true},
};

TEST(Ease, EveryCurveMatchesItsClosedFormAndMeetsBothEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1), 1);
    // The ends are left out here because they have the stricter check above.
    for (int i = 1; i < 100; ++i) {
      const double t = i / 100.0;
      const float v = Easing::Evaluate(c.ease, static_cast<float>(t));
      EXPECT_NEAR(v, c.closed(t), 2e-5) << "at t=" << t;
      if (c.staysInRange) {
        EXPECT_GE(v, -1e-6f) << "at t=" << t;
        EXPECT_LE(v, 1 + 1e-6f) << "at t=" << t;
      }
    }
  }
}

TEST(Ease, ElasticTakesAmplitudeAndPeriod) {
  // Amplitude 1, period 0.65: the curve of the pop-up windows.
  const double p = 0.65, sh = p / (2 * kPi) * std::asin(1.0);
  // The fields after the ease are overshoot, amplitude and period. With amplitude 1 the shift sh
  // is a quarter period, 0.1625, so the curve starts at 0.
  EaseShape shape{Ease::OutElastic, 1.70158f, 1, 0.65f};
  for (int i = 1; i < 100; ++i) {
    const double t = i / 100.0;
    const double want = std::pow(2, -10 * t) * std::sin((t - sh) * (2 * kPi) / p) + 1;
    EXPECT_NEAR(Easing::Evaluate(shape, static_cast<float>(t)), want, 2e-5) << t;
  }
  // A larger amplitude overshoots further.
  EaseShape wide{Ease::OutElastic, 1.70158f, 2, 0.65f};
  float peak1 = 0, peak2 = 0;
  for (int i = 1; i < 100; ++i) {
    peak1 = std::max(peak1, Easing::Evaluate(shape, i / 100.0f));
    peak2 = std::max(peak2, Easing::Evaluate(wide, i / 100.0f));
  }
  // The first peak must itself pass 1, or the next line would not be comparing overshoots.
  EXPECT_GT(peak1, 1.0f);
  EXPECT_GT(peak2, peak1);
}

TEST(Ease, BackOvershootIsTunable) {
  // With overshoot 0 the formula shrinks to 1 + (t - 1)^3, which does not rise above 1.
  EaseShape none{Ease::OutBack, 0};
  for (int i = 0; i <= 100; ++i) EXPECT_LE(Easing::Evaluate(none, i / 100.0f), 1 + 1e-6f);
  EaseShape strong{Ease::OutBack, 3};
  // Near the peak, where the difference is plain: about 1.22 against 1.10.
  EXPECT_GT(Easing::Evaluate(strong, 0.6f), Easing::Evaluate(Ease::OutBack, 0.6f));
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
  for (const Case& c : kCases) {
    Ease e = Ease::Linear;
    ASSERT_TRUE(Easing::FromName(Easing::Name(c.ease), e));
    EXPECT_EQ(e, c.ease);
  }
  // Starts from something other than Linear, so that a failed lookup falling back to Linear would
  // show.
  Ease e = Ease::InSine;
  EXPECT_FALSE(Easing::FromName("InOutWobble", e));
  EXPECT_EQ(e, Ease::InSine);
}

}  // namespace
