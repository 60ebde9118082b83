#pragma once
// Time: the clock the game reads. Scaled time drives the game; unscaled and real time do not stop
// when the time scale is 0. The engine advances it once per frame and once per physics step.
class Time {
 public:
  static constexpr float kPhysicsStep = 0.02f;  // 50 Hz

  static float DeltaTime() { return s_InPhysicsStep ? kPhysicsStep : s_DeltaTime; }
  static float UnscaledDeltaTime() { return s_UnscaledDeltaTime; }
  static float TimeScale() { return s_TimeScale; }
  static void SetTimeScale(float scale) { s_TimeScale = scale < 0 ? 0 : scale; }
  static double GameTime() { return s_GameTime; }
  static double UnscaledTime() { return s_UnscaledTime; }
  static double RealtimeSinceStartup() { return s_Realtime; }
  static long FrameCount() { return s_FrameCount; }
  static bool InPhysicsStep() { return s_InPhysicsStep; }

  // Engine side.
  static void Reset();
  static void BeginFrame(float unscaledDelta, float realDelta);
  static void SetInPhysicsStep(bool on) { s_InPhysicsStep = on; }

 private:
  static inline float s_DeltaTime = 0;
  static inline float s_UnscaledDeltaTime = 0;
  static inline float s_TimeScale = 1;
  static inline double s_GameTime = 0;
  static inline double s_UnscaledTime = 0;
  static inline double s_Realtime = 0;
  static inline long s_FrameCount = 0;
  static inline bool s_InPhysicsStep = false;
};
