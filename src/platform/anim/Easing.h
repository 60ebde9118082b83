#pragma once
// Easing: the shapes of a tween's progress over its duration. Evaluate maps linear progress t in [0, 1]
// to eased progress; 0 maps to 0 and 1 to 1, and only the back and elastic shapes leave [0, 1]
// on the way.
#include <string_view>

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The tuning of the shapes that have one: back uses the overshoot, elastic the amplitude and the
// period (0 picks the customary period of the shape).
struct EaseShape {
  Ease ease = Ease::OutQuad;
  float overshoot = 1.70158f;
  float amplitude = 1;
  float period = 0;
};

class Easing {
 public:
  static float Evaluate(Ease ease, float t);
  static float Evaluate(const EaseShape& shape, float t);
  // Level files name eases as "InOutSine", "OutBack", ...; false for an unknown name.
  static bool FromName(std::string_view name, Ease& out);
  static std::string_view Name(Ease ease);
};
