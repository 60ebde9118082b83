/*
 * Sets and advances the clocks: at scale 0.5, a 0.02 s frame adds 0.01 to game time and 0.02 to
 * unscaled time.
 */
#include "platform/core/Time.h"

void Time::Reset() {
  s_DeltaTime = s_UnscaledDeltaTime = 0;
  s_TimeScale = 1;
  s_GameTime = s_UnscaledTime = s_Realtime = 0;
  s_FrameCount = 0;
  s_InPhysicsStep = false;
}

void Time::BeginFrame(float unscaledDelta, float realDelta) {
  s_UnscaledDeltaTime = unscaledDelta;
  s_DeltaTime = unscaledDelta * s_TimeScale;
  s_GameTime += s_DeltaTime;
  s_UnscaledTime += unscaledDelta;
  s_Realtime += realDelta;
  ++s_FrameCount;
}
