#pragma once
// LowPassFilter: a second-order low-pass (Butterworth, Q = 1/sqrt 2) on a stereo signal. A cutoff
// at or above kOpenCutoff passes the signal through untouched.
class LowPassFilter {
 public:
  static constexpr float kOpenCutoff = 20000.0f;

  void SetCutoff(float hertz, int sampleRate);
  float Cutoff() const { return m_Cutoff; }
  bool IsOpen() const { return m_Open; }
  // Filters frames of interleaved stereo in place.
  void Process(float* stereo, int frames);
  void Reset();

 private:
  float m_Cutoff = kOpenCutoff;
  bool m_Open = true;
  float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
  float m_Z1[2] = {0, 0};
  float m_Z2[2] = {0, 0};
};
