/*
 * Moves the alpha of its object's CanvasGroup with one coroutine at a time, so a new fade carries
 * on from the alpha the stopped one had reached.
 */
#include "core/Fader.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

void Fader::OnCreated() { canvasGroup = GetComponent<CanvasGroup>(); }

float Fader::Alpha() const { return canvasGroup ? canvasGroup->alpha : 0; }

void Fader::FadeOutImmediate() {
  if (canvasGroup) canvasGroup->alpha = 1;
}

RoutineHandle Fader::Fade(float target, float time) {
  if (currentActiveFade.IsRunning()) StopRoutine(currentActiveFade);
  currentActiveFade = StartRoutine(FadeRoutine(target, time));
  return currentActiveFade;
}

Routine Fader::FadeRoutine(float target, float time) {
  while (canvasGroup && !Mathf::Approximately(canvasGroup->alpha, target)) {
    // time is the length of a full 0 to 1 fade: with time 2, going from 0.5 to 1 takes one second.
    // Zero or less finishes in one step.
    const float step = time > 0 ? Time::DeltaTime() / time : 1.0f;
    canvasGroup->alpha = Mathf::MoveTowards(canvasGroup->alpha, target, step);
    co_await NextFrame();
  }
}
