#pragma once
// Fader: a full-screen cover that fades between covered (alpha 1) and clear (alpha 0).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CanvasGroup;

class Fader : public Component {
 public:
  void FadeOutImmediate();
  RoutineHandle FadeOut(float time) { return Fade(1, time); }
  RoutineHandle FadeIn(float time) { return Fade(0, time); }
  // Stops the fade that runs, if any, and starts one towards target; wait on the handle for its end.
  RoutineHandle Fade(float target, float time);
  float Alpha() const;

 protected:
  void OnCreated() override;

 private:
  Routine FadeRoutine(float target, float time);
  Ref<CanvasGroup> canvasGroup;
  RoutineHandle currentActiveFade;
};
