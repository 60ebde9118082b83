/*
 * Turns linear tween progress into eased progress, and ease names into shapes and back. Evaluate
 * bounds the progress, then picks a curve by shape: polynomial, circular and bounce curves run
 * through tweeny, while sine, exponential, back and elastic are worked out here on PortableMath.
 * Nothing is stored between calls, so a result depends on the arguments alone.
 */
#include "platform/anim/Easing.h"

#include <tweeny/easing.h>

#include <array>
#include <cmath>

#include "platform/core/PortableMath.h"

namespace {
constexpr float kPi = 3.14159265358979f;

template <class Curve>
float Run(const Curve& curve, float t) {
  // Running from 0 to 1 makes the library's interpolated value the eased progress itself.
  return curve.template run<float>(t, 0.0f, 1.0f);
}

// Elastic with a free amplitude and period, which the library's fixed curves cannot express.
float ElasticIn(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s;
  // Asin(1 / a) has no value for a below 1, so the amplitude is raised to 1, where the shift is a
  // quarter period. The shift s makes the sine term reach exactly 1 in size at the end of the
  // curve.
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    s = p / (2 * kPi) * PortableMath::Asin(1 / a);
  }
  t -= 1;
  return -(a * PortableMath::Exp2(10 * t) * PortableMath::Sin((t - s) * (2 * kPi) / p));
}

float ElasticOut(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s;
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    s = p / (2 * kPi) * PortableMath::Asin(1 / a);
  }
  // At t = 0 the shifted sine term is -1, which the added 1 cancels, so the curve starts at 0.
  return a * PortableMath::Exp2(-10 * t) * PortableMath::Sin((t - s) * (2 * kPi) / p) + 1;
}

float ElasticInOut(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s;
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    s = p / (2 * kPi) * PortableMath::Asin(1 / a);
  }
  // Progress becomes -1 to 1; both halves give 0.5 at the middle, so they join without a jump.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * PortableMath::Exp2(10 * t) * PortableMath::Sin((t - s) * (2 * kPi) / p));
  return a * PortableMath::Exp2(-10 * t) * PortableMath::Sin((t - s) * (2 * kPi) / p) * 0.5f + 1;
}

float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
float BackOut(float t, float s) {
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}
float BackInOut(float t, float s) {
  // Each half is scaled by 0.5, which would halve the overshoot. Raising s from 1.70158 to about
  // 2.595 doubles the dip from 0.1 to 0.2, so it is 0.1 again after halving.
  s *= 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// The library's exponential curves miss 0 and 1 at the ends by about a thousandth.
float ExpoIn(float t) { return t <= 0 ? 0 : PortableMath::Exp2(10 * (t - 1)); }
float ExpoOut(float t) { return t >= 1 ? 1 : 1 - PortableMath::Exp2(-10 * t); }
float ExpoInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  t *= 2;
  if (t < 1) return 0.5f * PortableMath::Exp2(10 * (t - 1));
  return 0.5f * (2 - PortableMath::Exp2(-10 * (t - 1)));
}

// Must stay in the order of Ease, since the lookups cast between index and enum value: "OutBack"
// is index 23.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce"};
}  // namespace

float Easing::Evaluate(Ease ease, float t) { return Evaluate(EaseShape{ease}, t); }

float Easing::Evaluate(const EaseShape& shape, float t) {
  using E = tweeny::easing;
  if (t <= 0) t = 0;
  // Returns before any curve runs, so rounding cannot leave a finished tween short of its target.
  if (t >= 1) return 1;
  switch (shape.ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - PortableMath::Cos(t * (kPi / 2));
    case Ease::OutSine: return PortableMath::Sin(t * (kPi / 2));
    case Ease::InOutSine: return 0.5f * (1 - PortableMath::Cos(t * kPi));
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InExpo: return ExpoIn(t);
    case Ease::OutExpo: return ExpoOut(t);
    case Ease::InOutExpo: return ExpoInOut(t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return BackIn(t, shape.overshoot);
    case Ease::OutBack: return BackOut(t, shape.overshoot);
    case Ease::InOutBack: return BackInOut(t, shape.overshoot);
    case Ease::InElastic: return ElasticIn(t, shape.amplitude, shape.period > 0 ? shape.period : 0.3f);
    case Ease::OutElastic: return ElasticOut(t, shape.amplitude, shape.period > 0 ? shape.period : 0.3f);
    case Ease::InOutElastic:
      // The period is measured in the doubled progress, so 0.45 spans 0.225 of the tween.
      return ElasticInOut(t, shape.amplitude, shape.period > 0 ? shape.period : 0.45f);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
  }
  // Reached only by a value outside the enum, which eases linearly, in line with the fallback in
  // Name.
  return t;
}

// The match is exact, including case; out keeps its old value when the name is unknown.
bool Easing::FromName(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view Easing::Name(Ease ease) {
  // A negative value becomes a huge unsigned index, so one upper bound check covers both sides.
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}
