/*
 * Runs a stereo biquad: SetCutoff turns a frequency into coefficients, and Process applies them
 * while carrying two state values per channel from block to block.
 */
#include "platform/audio/LowPassFilter.h"

#include <algorithm>
#include <cmath>

void LowPassFilter::SetCutoff(float hertz, int sampleRate) {
  m_Cutoff = hertz;
  m_Open = hertz >= kOpenCutoff || hertz >= 0.49f * float(sampleRate);
  if (m_Open) return;
  // Only cutoffs under 0.49 of the sample rate get here, so in practice the clamp just raises
  // anything below 10 Hz.
  const double fc = std::clamp(double(hertz), 10.0, 0.49 * sampleRate);
  const double w = 2.0 * M_PI * fc / sampleRate;
  const double alpha = std::sin(w) / (2.0 * M_SQRT1_2);
  const double cw = std::cos(w);
  const double a0 = 1.0 + alpha;
  m_B0 = float((1.0 - cw) / 2.0 / a0);
  m_B1 = float((1.0 - cw) / a0);
  m_B2 = m_B0;
  m_A1 = float(-2.0 * cw / a0);
  m_A2 = float((1.0 - alpha) / a0);
}

void LowPassFilter::Process(float* stereo, int frames) {
  if (m_Open) {
    // Clears the history, so that a filter closed again later does not start from samples heard
    // before it opened.
    Reset();
    return;
  }
  for (int ch = 0; ch < 2; ++ch) {
    float z1 = m_Z1[ch], z2 = m_Z2[ch];
    for (int i = 0; i < frames; ++i) {
      float& s = stereo[i * 2 + ch];
      const float x = s;
      const float y = m_B0 * x + z1;  // transposed direct form II
      z1 = m_B1 * x - m_A1 * y + z2;
      z2 = m_B2 * x - m_A2 * y;
      s = y;
    }
    // Denormals would slow the callback to a crawl on long silences.
    m_Z1[ch] = std::fabs(z1) < 1e-20f ? 0 : z1;
    m_Z2[ch] = std::fabs(z2) < 1e-20f ? 0 : z2;
  }
}

void LowPassFilter::Reset() {
  m_Z1[0] = m_Z1[1] = m_Z2[0] = m_Z2[1] = 0;
}
